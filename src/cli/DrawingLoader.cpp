// Opens the drawing module from the program's own folders: beside the
// program (the build tree), then in its library folder relative to the
// program (an installation), so that a moved or relocated tree still finds
// its own module and never another's.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Command.h"
#include "DrawingCommands.h"

namespace cli {

namespace {

std::vector<std::filesystem::path> ModuleCandidates() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const std::filesystem::path folder = program.parent_path();
    return {folder / VELLUMARK_DRAWING_MODULE, (folder / VELLUMARK_MODULE_DIR / VELLUMARK_DRAWING_MODULE).lexically_normal()};
}

TVellumarkDrawingEntry* OpenModule(std::string& AError) {
    const std::vector<std::filesystem::path> candidates = ModuleCandidates();
    if (candidates.empty()) {
        AError = "cannot find the program's own folder through /proc/self/exe";
        return nullptr;
    }
    for (const std::filesystem::path& path : candidates) {
        std::error_code error;
        if (!std::filesystem::exists(path, error)) continue;
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            AError = path.string() + " cannot be opened: " + (why ? why : "unknown error");
            return nullptr;
        }
        void* entry = dlsym(module, VELLUMARK_DRAWING_ENTRY);
        if (!entry) {
            AError = path.string() + " lacks its entry " VELLUMARK_DRAWING_ENTRY;
            return nullptr;
        }
        return reinterpret_cast<TVellumarkDrawingEntry*>(entry);
    }
    AError = "the drawing module " VELLUMARK_DRAWING_MODULE " is missing (looked for " + candidates[0].string() +
             " and " + candidates[1].string() + ")";
    return nullptr;
}

}  // namespace

int RunDrawingCommand(const char* AName, const std::vector<std::string>& AArgs) {
    static std::string error;
    static TVellumarkDrawingEntry* const entry = OpenModule(error);
    if (!entry) return Failure(std::string("vellumark-cli: ") + AName + ": " + error);
    return entry(AName, &AArgs);
}

}  // namespace cli
