#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "engine/text/Font.h"

namespace Vesk::Testing {

/// A font file of the system, found by fontconfig, as the game's build finds it. Fails the test when missing.
inline std::shared_ptr<FontFace> SystemFace(const std::string& pattern) {
    const std::string command = "fc-match -f '%{file}\\n%{index}' '" + pattern + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        return nullptr;
    }
    char buffer[1024];
    std::string output;
    while (std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
        output += buffer;
    }
    const auto newline = output.find('\n');
    if (newline == std::string::npos) {
        return nullptr;
    }
    std::string error;
    return FontFace::Load(output.substr(0, newline), std::stoi(output.substr(newline + 1)), error);
}

/// The kit's chain: M PLUS 2 Bold (ExtraBold for bold), then Noto Sans CJK TC Bold for what it lacks; for Chinese the
/// other way round, so Chinese takes its own character forms.
inline std::shared_ptr<FontChain> KitChain(const std::string& language) {
    auto chain = std::make_shared<FontChain>();
    chain->language = language;
    const FontFamily rounded{SystemFace("M PLUS 2:style=Bold"), SystemFace("M PLUS 2:style=ExtraBold")};
    const FontFamily chinese{SystemFace("Noto Sans CJK TC:style=Bold"), nullptr};
    chain->families = language == "zh" ? std::vector{chinese, rounded} : std::vector{rounded, chinese};
    return chain;
}

}  // namespace Vesk::Testing
