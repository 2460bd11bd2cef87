#include "broker/allowlist.h"

#include <array>
#include <string>

#include "broker/path_rules.h"
#include "broker/shell_target_rule.h"
#include "broker/temp_end.h"

namespace broker {
namespace {

constexpr std::u16string_view kAppDataName = u"Vantrel";
constexpr std::array<std::u16string_view, 6> kShellExtensions = {u".html", u".htm", u".txt",
                                                                 u".csv",  u".pdf", u".xml"};
constexpr std::array<std::u16string_view, 6> kExportExtensions = {u".jpg", u".png", u".bmp",
                                                                  u".dib", u".tif", u".gif"};

struct Subtree {
  int32_t hive;
  std::u16string_view key;
};
constexpr std::array<Subtree, 4> kSubtrees = {{
    {0, u"software\\vantrel"},
    {0, u"vantrel"},
    {1, u"software\\vantrel"},
    {1, u"software\\wow6432node\\vantrel"},
}};

bool HasNul(std::u16string_view text) {
  return text.find(u'\0') != std::u16string_view::npos;
}

template <size_t N>
bool IsOneOf(std::u16string_view text, const std::array<std::u16string_view, N>& set) {
  for (const auto item : set) {
    if (text == item) return true;
  }
  return false;
}

bool IsInSubtree(int32_t hive, std::u16string_view key) {
  for (const auto& s : kSubtrees) {
    if (s.hive == hive && IsWithin(key, s.key)) return true;
  }
  return false;
}

bool IsHexDigit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// `component` is in FolderForm, so the name matches as the platform's own
// names do: any case on Windows, exactly on POSIX.
bool IsAppDataName(std::u16string_view component) {
  const std::u16string name = FolderForm(kAppDataName);
  if (component == name) return true;
  if (component.size() != name.size() + 8 || !component.starts_with(name)) return false;
  for (const char16_t c : component.substr(name.size())) {
    if (!IsHexDigit(c)) return false;
  }
  return true;
}

// What copying in and exporting share: both texts well formed, the end that
// must lie in the temporary folder does, and it opens what its text names.
// `extensionsFit` judges the normalized, lower-cased source and destination.
// The end outside is used as received: a copy's source, only read, may take
// any absolute form; a destination, written, only a plain one and no device.
template <typename ExtensionRule>
Verdict CheckTempPair(std::u16string_view source, std::u16string_view destination,
                      std::u16string_view tempFolder, TempEnd inside, ExtensionRule extensionsFit) {
  if (source.empty() || destination.empty() || tempFolder.empty()) return VerdictMalformed;
  if (HasNul(source) || HasNul(destination)) return VerdictMalformed;
  const bool sourceForm =
      inside == TempEnd::kDestination ? IsAbsolutePath(source) : IsPlainAbsolutePath(source);
  if (!sourceForm || !IsPlainAbsolutePath(destination)) return VerdictMalformed;
  if (HasForeignSeparator(source) || HasForeignSeparator(destination) || HasForeignSeparator(tempFolder)) {
    return VerdictMalformed;
  }
  const CheckedPath s(source);
  const CheckedPath d(destination);
  const CheckedPath t(tempFolder);
  if (s.lower.empty() || d.lower.empty() || t.lower.empty() || ClimbsOut(s) || ClimbsOut(d)) {
    return VerdictMalformed;
  }
  const CheckedPath& inner = inside == TempEnd::kSource ? s : d;
  if (!extensionsFit(s.lower, d.lower) || !LiesBelow(inner, t)) return VerdictOutsideSubtree;
  if (OpensElsewhere(inner, t)) return VerdictMalformed;
  if (inside == TempEnd::kSource && NamesDevice(d)) return VerdictMalformed;
  return VerdictAllow;
}

}  // namespace

Verdict CheckRegistryKey(int32_t hive, std::u16string_view key, bool isWrite) {
  if (key.empty() || HasNul(key)) return VerdictMalformed;
  // The registry keeps '/' as part of a key's name, so "Software\Vantrel/x"
  // would be created beside the subtree, not below it.
  if (key.find(u'/') != std::u16string_view::npos) return VerdictMalformed;
  const std::u16string k = AsciiLower(NormalizePath(key));
  if (k.empty() || HasDotDot(k)) return VerdictMalformed;
  if (hive == 0) return IsInSubtree(0, k) ? VerdictAllow : VerdictOutsideSubtree;
  if (hive == 1) {
    if (isWrite) return VerdictReadOnlyHive;
    return IsInSubtree(1, k) ? VerdictAllow : VerdictOutsideSubtree;
  }
  return VerdictUnknownHive;
}

Verdict CheckAppDataPath(std::u16string_view path, std::u16string_view appDataFolder) {
  if (path.empty() || appDataFolder.empty() || HasNul(path)) return VerdictMalformed;
  // The file functions get the path as received: a relative, device, long-path
  // or stream form would not name what the normalized text names.
  if (!IsPlainAbsolutePath(path) || HasForeignSeparator(path) || HasForeignSeparator(appDataFolder)) {
    return VerdictMalformed;
  }
  const CheckedPath p(path);
  const CheckedPath f(appDataFolder);
  if (p.normalized.empty() || f.normalized.empty() || ClimbsOut(p)) return VerdictMalformed;
  if (!LiesBelow(p, f)) return VerdictOutsideSubtree;
  // The component right below the folder.
  const size_t start = f.folded.size() + 1;
  const size_t end = p.folded.find(u'\\', start);
  const std::u16string_view component = std::u16string_view(p.folded).substr(
      start, end == std::u16string::npos ? std::u16string::npos : end - start);
  if (!IsAppDataName(component)) return VerdictOutsideSubtree;
  if (OpensElsewhere(p, f)) return VerdictMalformed;
  return VerdictAllow;
}

Verdict CheckShellTarget(std::u16string_view target) {
  if (target.empty() || HasNul(target)) return VerdictMalformed;
  const std::u16string t = AsciiLower(target);
  if (t.starts_with(u"http://") || t.starts_with(u"https://")) return VerdictAllow;
  const Verdict form = CheckLocalTargetForm(t);
  if (form != VerdictAllow) return form;
  const size_t dot = t.rfind(u'.');
  if (dot == std::u16string::npos) return VerdictOutsideSubtree;
  return IsOneOf(std::u16string_view(t).substr(dot), kShellExtensions) ? VerdictAllow : VerdictOutsideSubtree;
}

Verdict CheckCopyToTemp(std::u16string_view source, std::u16string_view destination,
                        std::u16string_view tempFolder) {
  return CheckTempPair(
      source, destination, tempFolder, TempEnd::kDestination,
      [](std::u16string_view s, std::u16string_view d) { return EndsWithPdf(s) && EndsWithPdf(d); });
}

Verdict CheckExportFromTemp(std::u16string_view source, std::u16string_view destination,
                            std::u16string_view tempFolder) {
  return CheckTempPair(source, destination, tempFolder, TempEnd::kSource,
                       [](std::u16string_view s, std::u16string_view d) {
                         const std::u16string_view e = ExtensionOf(s);
                         return IsOneOf(e, kExportExtensions) && ExtensionOf(d) == e;
                       });
}

bool IsValidValueName(std::u16string_view name) {
  return name.find_first_of(std::u16string_view(u"\0\\/", 3)) == std::u16string_view::npos;
}

std::vector<std::u16string_view> MakerSubtrees(int32_t hive) {
  std::vector<std::u16string_view> keys;
  for (const auto& s : kSubtrees) {
    if (s.hive == hive) keys.push_back(s.key);
  }
  return keys;
}

bool IsInMakerSubtree(int32_t hive, std::u16string_view key) {
  return IsInSubtree(hive, AsciiLower(NormalizePath(key)));
}

}  // namespace broker
