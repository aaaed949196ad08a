// The page's preferences store: the whole store in one key of the browser's local storage.
#include "engine/web/BrowserStorage.h"

#include <emscripten.h>

#include <cstdlib>
#include <ctime>

#include "engine/prefs/SlotPreferences.h"

// Local storage answers synchronously, so a commit is stored when the call returns.
// clang-format off
EM_JS(char*, hm_storage_read, (const char* key), {
    const value = HexmergeStorage.read(UTF8ToString(key));
    return value === null ? 0 : allocateUTF8(value);
});
EM_JS(char*, hm_storage_write, (const char* key, const char* text), {
    const error = HexmergeStorage.write(UTF8ToString(key), UTF8ToString(text));
    return error === null ? 0 : allocateUTF8(error);
});
// clang-format on

namespace engine::web {
namespace {

// Takes over a string the page allocated.
std::optional<std::string> Adopt(char* text) {
    if (text == nullptr) {
        return std::nullopt;
    }
    std::string adopted(text);
    std::free(text);
    return adopted;
}

class LocalStorageSlot final : public StorageSlot {
public:
    explicit LocalStorageSlot(std::string key) : m_key(std::move(key)) {}

    std::optional<std::string> Read() override { return Adopt(hm_storage_read(m_key.c_str())); }

    bool Write(const std::string& text, std::string* error) override {
        if (auto refused = Adopt(hm_storage_write(m_key.c_str(), text.c_str()))) {
            *error = "the browser refused to store it (" + *refused + ")";
            return false;
        }
        return true;
    }

    std::optional<std::string> KeepAside(const std::string& text, std::string* error) override {
        const std::string aside = m_key + ".damaged-" + std::to_string(std::time(nullptr));
        if (auto refused = Adopt(hm_storage_write(aside.c_str(), text.c_str()))) {
            *error = *refused;
            return std::nullopt;
        }
        return "local storage key " + aside;
    }

    std::string Describe() const override { return "local storage key " + m_key; }

private:
    std::string m_key;
};

}  // namespace

std::unique_ptr<PreferencesStore> OpenBrowserPreferences(const std::string& key,
                                                         std::string* setAside) {
    return OpenSlotPreferences(std::make_unique<LocalStorageSlot>(key), setAside);
}

}  // namespace engine::web
