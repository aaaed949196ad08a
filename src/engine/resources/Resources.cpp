// Resource files under one root: texts, sprites, sounds, materials and shaders, cached per run.
#include "engine/resources/Resources.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/PngSize.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// FindShader hands out addresses of these elements and every loaded material keeps one, so the
// array needs static storage and must not be rebuilt at run time. A further shader also needs the
// array size raised.
const std::array<Shader, 2> kBuiltInShaders{{{"UI/Default"}, {"UI/UIFilter"}}};

// A resource path stays inside the root: relative, and without any ".." step.
bool IsSafeResourcePath(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    // The joined path in Resolve relies on this check: with an absolute right-hand side, the path
    // operator / drops the root altogether.
    const fs::path relative{std::string(path)};
    if (relative.has_root_path()) {
        return false;
    }
    // Whole steps are compared, so "a..b/c" passes, while "a/../b" is refused even though it would
    // end up inside the root.
    for (const auto& part : relative) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

bool IsRegularFile(const fs::path& file) {
    // The error_code overload turns a missing file or a denied lookup into false instead of an
    // exception.
    std::error_code error;
    return fs::is_regular_file(file, error);
}

bool IsDirectory(const fs::path& directory) {
    std::error_code error;
    return fs::is_directory(directory, error);
}

std::optional<std::string> ReadWholeFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    // An empty file yields an empty string, which callers can tell from the nullopt of a file that
    // did not open.
    std::string content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return std::nullopt;
    }
    return content;
}

std::string FirstLineTrimmed(const std::string& text) {
    std::string_view line(text);
    // Without a newline, find gives npos and substr keeps the whole text. The '\r' among the
    // trimmed characters handles Windows line ends: "UI/Default\r\nx" gives "UI/Default".
    line = line.substr(0, line.find('\n'));
    constexpr std::string_view kSpace = " \t\r\f\v";
    const auto first = line.find_first_not_of(kSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = line.find_last_not_of(kSpace);
    return std::string(line.substr(first, last - first + 1));
}

// The /proc link exists on Linux; where it cannot be read the result is empty, and FindDefaultRoot
// then skips the places relative to the executable.
fs::path ExecutableDirectory() {
    std::error_code error;
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : executable.parent_path();
}

// Finds the cached entry of `path`, loading it with `load` on first use; a null result is
// cached too, so a missing resource is looked for only once.
template <typename Map, typename Load>
auto* CachedOrLoaded(Map& cache, std::string_view path, Load load) {
    // The map owns each object through a smart pointer, so the raw pointer returned survives
    // rehashing. It ends when the entry is replaced or the cache is cleared.
    const std::string key(path);
    auto found = cache.find(key);
    if (found == cache.end()) {
        found = cache.emplace(key, load(key)).first;
    }
    return found->second.get();
}

}  // namespace

// The new material never enters the cache, so setting its floats leaves materials from
// LoadMaterial untouched.
std::shared_ptr<Material> Material::Create(const Shader* shader) {
    return std::make_shared<Material>(shader, std::string());
}

float Material::GetFloat(const std::string& property) const {
    const auto found = m_floats.find(property);
    // An unset property reads as 0, the same as one set to 0; HasFloat tells them apart.
    return found == m_floats.end() ? 0.0f : found->second;
}

Resources& Resources::Instance() {
    static Resources s_instance;
    return s_instance;
}

// Clearing also drops texts given through SetText, so those have to be set after the root.
void Resources::SetRoot(std::filesystem::path root) {
    // Entries cached from another root would answer for files that are not under this one.
    ClearCache();
    m_root = std::move(root);
}

fs::path Resources::Resolve(std::string_view path,
                            std::initializer_list<std::string_view> extensions) const {
    if (m_root.empty() || !IsSafeResourcePath(path)) {
        return {};
    }
    // The order of the extensions is the priority: with both a.xml and a.txt present,
    // LoadText("a") reads a.xml. The extension is appended, not substituted, so "icon.v2" becomes
    // "icon.v2.png".
    for (const std::string_view extension : extensions) {
        fs::path candidate = m_root / (std::string(path) + std::string(extension));
        if (IsRegularFile(candidate)) {
            return candidate;
        }
    }
    return {};
}

const std::string* Resources::LoadText(std::string_view path) {
    return CachedOrLoaded(m_texts, path, [this](const std::string& key) {
        std::unique_ptr<std::string> text;
        const fs::path file = Resolve(key, {".xml", ".txt", ".json"});
        if (!file.empty()) {
            if (auto content = ReadWholeFile(file)) {
                text = std::make_unique<std::string>(std::move(*content));
            }
        }
        return text;
    });
}

void Resources::SetText(std::string_view path, std::string text) {
    // This replaces even a remembered miss. A pointer LoadText gave earlier for the same path
    // dangles afterwards, because the old string is destroyed.
    m_texts[std::string(path)] = std::make_unique<std::string>(std::move(text));
}

const Sprite* Resources::LoadSprite(std::string_view path) {
    return CachedOrLoaded(m_sprites, path, [this](const std::string& key) {
        std::unique_ptr<Sprite> sprite;
        const fs::path file = Resolve(key, {".png"});
        if (!file.empty()) {
            sprite = std::make_unique<Sprite>();
            sprite->path = key;
            sprite->file = file;
            // The result can be ignored: on failure the size stays 0 by 0, and the sprite is still
            // returned because its file exists.
            ReadPngSize(file, &sprite->width, &sprite->height);
        }
        return sprite;
    });
}

const AudioClip* Resources::LoadAudio(std::string_view path) {
    return CachedOrLoaded(m_audio, path, [this](const std::string& key) {
        std::unique_ptr<AudioClip> clip;
        const fs::path file = Resolve(key, {".ogg", ".wav"});
        if (!file.empty()) {
            clip = std::make_unique<AudioClip>(AudioClip{key, file});
        }
        return clip;
    });
}

// Callers share one object, so a float set by one is seen by the others.
std::shared_ptr<Material> Resources::LoadMaterial(std::string_view path) {
    const std::string key(path);
    auto found = m_materials.find(key);
    if (found != m_materials.end()) {
        return found->second;
    }
    std::shared_ptr<Material> material;
    const fs::path file = Resolve(key, {".mat"});
    if (!file.empty()) {
        if (const auto content = ReadWholeFile(file)) {
            const std::string shaderName = FirstLineTrimmed(*content);
            if (const Shader* shader = FindShader(shaderName)) {
                material = std::make_shared<Material>(shader, key);
            } else {
                Log::Error("Material " + file.string() + " names an unknown shader \"" +
                           shaderName + "\"");
            }
        }
    }
    // Null is stored too, whether the file is missing, unreadable or names an unknown shader, so
    // that error is logged once per path until the cache is cleared.
    m_materials.emplace(key, material);
    return material;
}

const Shader* Resources::FindShader(std::string_view name) {
    for (const Shader& shader : kBuiltInShaders) {
        if (shader.name == name) {
            return &shader;
        }
    }
    return nullptr;
}

// Pointers to texts, sprites and clips dangle after this. Materials live on with whoever holds
// them, but the next LoadMaterial builds a separate object.
void Resources::ClearCache() {
    m_texts.clear();
    m_sprites.clear();
    m_audio.clear();
    m_materials.clear();
}

fs::path Resources::FindDefaultRoot() {
    std::vector<fs::path> candidates;
    const fs::path executableDirectory = ExecutableDirectory();
    if (!executableDirectory.empty()) {
        candidates.push_back(executableDirectory / "resources");
#ifdef HEXMERGE_RELATIVE_RESOURCES
        candidates.push_back(executableDirectory / HEXMERGE_RELATIVE_RESOURCES);
#endif
    }
#ifdef HEXMERGE_INSTALL_RESOURCES
    candidates.emplace_back(HEXMERGE_INSTALL_RESOURCES);
#endif
#ifdef HEXMERGE_SOURCE_RESOURCES
    candidates.emplace_back(HEXMERGE_SOURCE_RESOURCES);
#endif
    // The first candidate holding a "Configer" directory wins, so the push order above is the
    // priority. If none does, the empty path returned makes Resolve find nothing when used as
    // root.
    for (const fs::path& candidate : candidates) {
        if (IsDirectory(candidate / "Configer")) {
            return candidate.lexically_normal();
        }
    }
    return {};
}

}  // namespace engine
