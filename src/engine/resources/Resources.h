#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// An image file found under the resource root. The headless backend only needs to know it
// exists and how large it is; a drawing backend loads the pixels from `file` on first use.
struct Sprite {
    std::string path;            // resource path without extension, e.g. "Texture_Game/Icon/a/b"
    std::filesystem::path file;  // the file on disk
    int width = 0;               // pixel size read from the image header (0 when unknown)
    int height = 0;
};

struct AudioClip {
    std::string path;
    std::filesystem::path file;
};

// A shader is built into the engine and found by name ("UI/Default", "UI/UIFilter").
struct Shader {
    std::string name;
};

// A material: a shader plus named float properties. Materials loaded from resources are
// cached and shared; materials made with `Material::Create` belong to their creator.
class Material {
public:
    Material(const Shader* shader, std::string name) : m_shader(shader), m_name(std::move(name)) {}
    static std::shared_ptr<Material> Create(const Shader* shader);

    const Shader* GetShader() const { return m_shader; }
    const std::string& Name() const { return m_name; }
    void SetFloat(const std::string& property, float value) { m_floats[property] = value; }
    float GetFloat(const std::string& property) const;
    bool HasFloat(const std::string& property) const { return m_floats.count(property) != 0; }

private:
    const Shader* m_shader;
    std::string m_name;
    std::map<std::string, float> m_floats;
};

// Files under one resource root, addressed by path without extension and cached for the run.
//   text:      .xml, .txt, .json
//   sprites:   .png
//   audio:     .ogg, .wav
//   materials: .mat (a text file whose first line names the material's shader)
// A missing resource answers nullptr (and is remembered as missing).
class Resources {
public:
    static Resources& Instance();

    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& Root() const { return m_root; }

    const std::string* LoadText(std::string_view path);
    // Makes `text` the text resource at `path`, as if read from the root, until the cache is
    // cleared: a fuzzer or a test hands a table over without writing a file.
    void SetText(std::string_view path, std::string text);
    const Sprite* LoadSprite(std::string_view path);
    const AudioClip* LoadAudio(std::string_view path);
    std::shared_ptr<Material> LoadMaterial(std::string_view path);

    // Built-in shaders by name; nullptr when the engine has none of that name.
    static const Shader* FindShader(std::string_view name);

    // The file a resource path resolves to with one of the given extensions, if any.
    std::filesystem::path Resolve(std::string_view path,
                                  std::initializer_list<std::string_view> extensions) const;

    // Forgets every cached entry (the root stays); used between test cases.
    void ClearCache();

    // Where the game's resources are: the directory next to the executable, the installed data
    // directory (first as reached from the executable, so a moved install still finds it, then
    // where the build configured it), then the source tree's resources (for builds run from the
    // build directory).
    static std::filesystem::path FindDefaultRoot();

private:
    std::filesystem::path m_root;
    std::unordered_map<std::string, std::unique_ptr<std::string>> m_texts;
    std::unordered_map<std::string, std::unique_ptr<Sprite>> m_sprites;
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> m_audio;
    std::unordered_map<std::string, std::shared_ptr<Material>> m_materials;
};

}  // namespace engine
