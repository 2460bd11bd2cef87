#include <windows.h>

#include "host/app/module_loader.h"

namespace host {
namespace {

std::string DescribeError(DWORD code) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string result = "LoadLibraryW failed with error " + std::to_string(code);
  if (length > 0 && text != nullptr) {
    std::string message(text, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
    result += ": " + message;
  }
  LocalFree(text);
  return result;
}

}  // namespace

std::unique_ptr<PluginModule> PluginModule::Load(const std::filesystem::path& path, std::string* error) {
  HMODULE module = LoadLibraryW(path.c_str());
  if (module == nullptr) {
    if (error != nullptr) *error = DescribeError(GetLastError());
    return nullptr;
  }
  return std::unique_ptr<PluginModule>(new PluginModule(module));
}

PluginModule::~PluginModule() {
  FreeLibrary(static_cast<HMODULE>(handle_));
}

void* PluginModule::Symbol(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

}  // namespace host
