"""Texts: one file for each feature, merged into the one table the game reads."""

import json
import re

from errors import ContentError, LineOf

LANGUAGES = ("ja", "en", "zh_hant")
ITEM = re.compile(r"^(\d+)\s*(,\s*-?\d+\s*)?(:[^{}]*)?$")


def Placeholders(text):
    """The argument numbers a composite format text uses. Raises ValueError where the text would not format."""
    numbers = set()
    at = 0
    while at < len(text):
        char = text[at]
        if char in "{}" and text[at + 1:at + 2] == char:
            at += 2
            continue
        if char == "}":
            raise ValueError("a lone } (write }} for the character)")
        if char == "{":
            end = text.find("}", at)
            match = ITEM.match(text[at + 1:end]) if end != -1 else None
            if not match:
                raise ValueError("a { that opens no {0}-style placeholder (write {{ for the character)")
            numbers.add(int(match.group(1)))
            at = end + 1
            continue
        at += 1
    return numbers


def Merge(files):
    """Merges (source, path) text files. Returns (the table as the game reads it, the errors found)."""
    owner = {}
    rows = []
    errors = []
    for source, path in files:
        try:
            with open(path, encoding="utf-8") as file:
                document = json.load(file)
        except json.JSONDecodeError as error:
            errors.append(ContentError(source, f"not valid JSON: {error.msg}", error.lineno))
            continue
        if not isinstance(document, dict):
            errors.append(ContentError(source, "a text file is one object: {key: {ja, en, zh_hant}}"))
            continue
        for key, entry in document.items():
            line = LineOf(path, f'"{key}"')
            if key in owner:
                errors.append(ContentError(source, f"key {key} is already in {owner[key]}", line))
                continue
            owner[key] = source
            problem = _Problem(entry)
            if problem:
                errors.append(ContentError(source, f"key {key}: {problem}", line))
                continue
            rows.append({"key": key, **{language: entry[language] for language in LANGUAGES}})
    return {"rows": rows}, errors


def _Problem(entry):
    if not isinstance(entry, dict):
        return "is not an object of ja, en and zh_hant"
    missing = [language for language in LANGUAGES if language not in entry]
    if missing:
        return "has no " + ", ".join(missing)
    unknown = sorted(set(entry) - set(LANGUAGES))
    if unknown:
        return "has members other than ja, en and zh_hant: " + ", ".join(unknown)
    found = {}
    for language in LANGUAGES:
        if not isinstance(entry[language], str):
            return f"{language} is not a text"
        try:
            found[language] = Placeholders(entry[language])
        except ValueError as error:
            return f"{language}: {error}"
    if len({frozenset(numbers) for numbers in found.values()}) > 1:
        shown = "; ".join(f"{language} {_Shown(found[language])}" for language in LANGUAGES)
        return f"the languages use different placeholders: {shown}"
    return None


def _Shown(numbers):
    return "{" + ",".join(str(n) for n in sorted(numbers)) + "}" if numbers else "none"


def Read(files):
    """The texts as a generator may ask for them: {key: {language: text}}, later files not replacing earlier keys."""
    texts = {}
    for _source, path in files:
        try:
            with open(path, encoding="utf-8") as file:
                document = json.load(file)
        except (OSError, json.JSONDecodeError):
            continue
        if isinstance(document, dict):
            for key, entry in document.items():
                texts.setdefault(key, entry)
    return texts
