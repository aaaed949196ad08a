// Choosing the one installed font that carries both Chinese and Latin letters.
#include "engine/window/FontLookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <string_view>
#include <system_error>
#include <tuple>

namespace engine::window {
namespace {

constexpr const char* kNoFontError =
    "no font with Chinese and Latin letters is installed; install the Debian package "
    "fonts-wqy-microhei (or fonts-noto-cjk)";
constexpr const char* kNoFontconfigError =
    "the font configuration (fontconfig) could not be set up, so no font was found";

// A glyph check on top of the language tag: a font may claim "zh-cn" while lacking the Latin
// half that scores and English texts need.
constexpr FcChar32 kRequiredCharacters[] = {
    0x4E2D /* 中 */, 0x6587 /* 文 */, 'A', 'Z', 'a', 'z', '0', '9'};

enum class Preference { WenQuanYiMicroHei = 0, NotoSansCjk = 1, Other = 2 };

struct Candidate {
    Preference preference;
    std::filesystem::path file;
};

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* objects) const { FcObjectSetDestroy(objects); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* fonts) const { FcFontSetDestroy(fonts); }
};
struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;

void SetError(std::string* error, const char* text) {
    if (error != nullptr) {
        *error = text;
    }
}

bool CoversRequiredCharacters(const FcPattern* font) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) {
        return false;
    }
    return std::all_of(std::begin(kRequiredCharacters), std::end(kRequiredCharacters),
                       [charset](FcChar32 c) { return FcCharSetHasChar(charset, c) == FcTrue; });
}

bool IsFirstFace(const FcPattern* font) {
    int index = 0;
    return FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch || index == 0;
}

Preference PreferenceOf(const FcPattern* font) {
    Preference best = Preference::Other;
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        const std::string_view name(reinterpret_cast<const char*>(family));
        if (name == "WenQuanYi Micro Hei") {
            return Preference::WenQuanYiMicroHei;
        }
        if (name.starts_with("Noto Sans CJK")) {
            best = Preference::NotoSansCjk;
        }
    }
    return best;
}

std::optional<Candidate> CandidateFrom(const FcPattern* font) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !IsFirstFace(font) ||
        !CoversRequiredCharacters(font)) {
        return std::nullopt;
    }
    return Candidate{PreferenceOf(font), std::filesystem::path(reinterpret_cast<char*>(file))};
}

// Scalable fonts tagged for Simplified Chinese.
std::unique_ptr<FcFontSet, FontSetDeleter> ListChineseFonts(FcConfig* config) {
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_CHARSET, nullptr));
    return std::unique_ptr<FcFontSet, FontSetDeleter>(
        FcFontList(config, pattern.get(), objects.get()));
}

// File by file rather than by directory: a directory is added through fontconfig's cache, which
// a configuration made from scratch has nowhere to write.
void AddFontFiles(FcConfig* config, const std::filesystem::path& dir) {
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error)) {
            // Files that are not fonts are refused, and that is all.
            FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(it->path().c_str()));
        }
    }
}

std::optional<std::filesystem::path> BestFont(const Config& config, std::string* error) {
    if (config == nullptr) {
        SetError(error, kNoFontconfigError);
        return std::nullopt;
    }
    const auto fonts = ListChineseFonts(config.get());
    std::optional<Candidate> best;
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        std::optional<Candidate> candidate = CandidateFrom(fonts->fonts[i]);
        // The file name breaks ties so the choice does not depend on the listing order.
        if (candidate && (!best || std::tie(candidate->preference, candidate->file) <
                                       std::tie(best->preference, best->file))) {
            best = std::move(candidate);
        }
    }
    if (!best) {
        SetError(error, kNoFontError);
        return std::nullopt;
    }
    return best->file;
}

}  // namespace

std::optional<std::filesystem::path> FindFont(std::string* error) {
    // A configuration of our own, dropped after the lookup: fontconfig's process-wide one would
    // stay allocated for the whole run only to serve this one question.
    return BestFont(Config(FcInitLoadConfigAndFonts()), error);
}

std::shared_future<FontFound> FindFontInBackground() {
    return std::async(std::launch::async,
                      [] {
                          FontFound found;
                          found.file = FindFont(&found.error);
                          return found;
                      })
        .share();
}

std::optional<std::filesystem::path> FindFont(const std::vector<std::filesystem::path>& fontDirs,
                                              std::string* error) {
    const Config config(FcConfigCreate());
    for (const std::filesystem::path& dir : fontDirs) {
        if (config != nullptr) {
            AddFontFiles(config.get(), dir);
        }
    }
    return BestFont(config, error);
}

}  // namespace engine::window
