"""The one kind of error the content build reports: a source file, perhaps a line, and what is wrong with it."""


class ContentError(Exception):
    def __init__(self, source, message, line=None):
        super().__init__(message)
        self.source = source
        self.message = message
        self.line = line

    def __str__(self):
        where = f"{self.source}:{self.line}" if self.line else self.source
        return f"{where}: {self.message}"


class MissingTool(Exception):
    """A program or file that a Debian package provides is not on this machine."""

    def __init__(self, what, package):
        super().__init__(f"{what} is missing: install the Debian package {package}")


def LineOf(path, needle):
    """The first line of a file that holds the needle, for pointing at what an error is about."""
    try:
        with open(path, encoding="utf-8", errors="replace") as file:
            for number, line in enumerate(file, 1):
                if needle in line:
                    return number
    except OSError:
        pass
    return None


def XmlReason(error):
    """An XML parse error's reason without the position, which the caller gives as the line."""
    return error.msg.rsplit(": line ", 1)[0]
