// Export into the download folder, import from a dropped file.
#include "DesktopTransfer.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "shell/GameTransfer.h"
#include "tables/TextIds.h"
#include "tables/Texts.h"
#include "ui/MainScreen.h"
#include "ui/MessageBox.h"

namespace hexmerge::app {
namespace {

namespace fs = std::filesystem;

// Larger than any game file: a file this big is not read into memory at all.
constexpr std::uintmax_t kMaxGameFileBytes = 4 * 1024 * 1024;

// An unset HOME and an empty one are treated alike: both fall back to the working directory, since
// an empty path would turn "Downloads" into a relative folder by accident.
fs::path Home() {
    const char* home = std::getenv("HOME");
    return home != nullptr && *home != '\0' ? fs::path(home) : fs::current_path();
}

// Never over an earlier export: "-2", "-3", ... before the extension.
fs::path FreeName(const fs::path& folder, const std::string& name) {
    fs::path candidate = folder / name;
    // The stem drops just the last suffix, so a taken "a.b.json" is tried next as "a.b-2.json".
    // The counter starts at 2 because the plain name counts as the first.
    const fs::path stem = fs::path(name).stem();
    const fs::path extension = fs::path(name).extension();
    std::error_code error;
    for (int n = 2; fs::exists(candidate, error) || error; ++n) {
        candidate = folder / (stem.string() + "-" + std::to_string(n) + extension.string());
    }
    return candidate;
}

// The answer is the path really written, which may carry a number that `name` lacks, so a caller
// that tells the player where the file went must use it. On failure the answer is empty and
// WriteFile has filled `error`.
std::optional<std::string> KeepFile(const std::string& name, const std::string& text,
                                    std::string* error) {
    const fs::path file = FreeName(DesktopTransfer::ExportFolder(), name);
    if (!DesktopTransfer::WriteFile(file, text, error)) {
        return std::nullopt;
    }
    return file.string();
}

// Nothing is chosen here: the message asks for a drop, and the file itself arrives later through
// ImportFile. Without a main screen or a message box the request is silently dropped.
void AskForDrop() {
    if (MainScreen::Instance != nullptr && MainScreen::Instance->m_messageBox != nullptr) {
        const Texts& texts = Texts::Instance();
        MainScreen::Instance->m_messageBox->ShowMessage1(texts.GetContent(kImportDropText), {},
                                                         texts.GetContent(kOkText));
    }
}

}  // namespace

void DesktopTransfer::Install() {
    GameTransfer::Platform platform;
    platform.keepFile = &KeepFile;
    platform.chooseFile = &AskForDrop;
    GameTransfer::SetPlatform(std::move(platform));
}

fs::path DesktopTransfer::ExportFolder() {
    const char* downloads = std::getenv("XDG_DOWNLOAD_DIR");
    // A relative or empty value is ignored, as it would depend on the working directory. An
    // absolute one is taken without checking that the folder exists.
    if (downloads != nullptr && fs::path(downloads).is_absolute()) {
        return downloads;
    }
    std::error_code error;
    if (fs::is_directory(Home() / "Downloads", error)) {
        return Home() / "Downloads";
    }
    return Home();
}

bool DesktopTransfer::WriteFile(const fs::path& file, const std::string& text, std::string* error) {
    fs::path partial = file;
    // The suffix is appended to the whole name, "game.json.partial", which keeps the temporary
    // file in the target's own folder, so the rename need not cross file systems.
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        // Closed before the test because buffered text may fail to reach the disk only at the
        // flush; testing earlier would miss a full disk.
        out.close();
        if (!out) {
            *error = "cannot write " + partial.string();
            std::error_code ignored;
            fs::remove(partial, ignored);
            return false;
        }
    }
    std::error_code renameError;
    fs::rename(partial, file, renameError);
    if (renameError) {
        *error = "cannot rename " + partial.string() + " to " + file.string() + ": " +
                 renameError.message();
        std::error_code ignored;
        fs::remove(partial, ignored);
        return false;
    }
    return true;
}

void DesktopTransfer::ImportFile(const fs::path& file) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) {
        GameTransfer::RefuseUnreadableFile(file.string() + ": " + error.message());
        return;
    }
    // The size is checked before the file is opened. The limit itself still passes: 4194304 bytes
    // are read, 4194305 are refused.
    if (size > kMaxGameFileBytes) {
        GameTransfer::RefuseUnreadableFile(file.string() + " holds " + std::to_string(size) +
                                           " bytes, more than a game file ever does");
        return;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Copying nothing sets the fail bit of `text`, not of `in`, so an empty file passes here and
    // is offered as empty text, while a file that could not be opened is refused.
    if (!in) {
        GameTransfer::RefuseUnreadableFile("cannot read " + file.string());
        return;
    }
    GameTransfer::OfferImport(text.str());
}

}  // namespace hexmerge::app
