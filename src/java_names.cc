#include "java_names.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "diagnostics.h"
#include "field_template.h"
#include "java_letters.h"

namespace beangen {
namespace {

// The keywords and literals of Java, which name nothing, in byte order.
constexpr std::string_view kKeywords[] = {
    "_",          "abstract",  "assert",     "boolean",   "break",
    "byte",       "case",      "catch",      "char",      "class",
    "const",      "continue",  "default",    "do",        "double",
    "else",       "enum",      "extends",    "false",     "final",
    "finally",    "float",     "for",        "goto",      "if",
    "implements", "import",    "instanceof", "int",       "interface",
    "long",       "native",    "new",        "null",      "package",
    "private",    "protected", "public",     "return",    "short",
    "static",     "strictfp",  "super",      "switch",    "synchronized",
    "this",       "throw",     "throws",     "transient", "true",
    "try",        "void",      "volatile",   "while",
};

// The names that may name a field but no type.
constexpr std::string_view kNoTypeNames[] = {"permits", "record", "sealed",
                                             "var", "yield"};

constexpr bool inByteOrder() {
  for (size_t i = 1; i < std::size(kKeywords); ++i) {
    if (!(kKeywords[i - 1] < kKeywords[i])) return false;
  }
  return true;
}
static_assert(inByteOrder(), "the keywords are searched by halves");

bool isKeyword(std::string_view name) {
  return std::binary_search(std::begin(kKeywords), std::end(kKeywords), name);
}

constexpr bool noTypeNamesInByteOrder() {
  for (size_t i = 1; i < std::size(kNoTypeNames); ++i) {
    if (!(kNoTypeNames[i - 1] < kNoTypeNames[i])) return false;
  }
  return true;
}
static_assert(noTypeNamesInByteOrder(), "listed in byte order");

// The names that Windows gives to devices, whatever follows a dot.
constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL"};
constexpr std::string_view kNumberedDevices[] = {"COM", "LPT"};
// The digits that number a device: 0 to 9, and Latin-1's superscripts 1, 2
// and 3 in UTF-8, which Windows takes as digits there too.
constexpr std::string_view kDeviceDigits[] = {
    "0", "1", "2", "3",        "4",        "5",       "6",
    "7", "8", "9", "\xc2\xb9", "\xc2\xb2", "\xc2\xb3"};

bool isStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
         c == '$';
}

bool isPart(char c) { return isStart(c) || (c >= '0' && c <= '9'); }

// Returns whether `name` equals `device`, in any case.
bool sameDevice(std::string_view name, std::string_view device) {
  if (name.size() != device.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (capitalFirstByte(name[i]) != device[i]) return false;
  }
  return true;
}

// Checks one dotted part; `*` passes where `star` allows it.
NameFault checkPart(std::string_view part, bool star) {
  if (star && part == "*") return NameFault::kNone;
  if (part.empty() || !isStart(part[0])) return NameFault::kNotIdentifier;
  for (char c : part) {
    if (!isPart(c)) return NameFault::kNotIdentifier;
  }
  if (isKeyword(part)) return NameFault::kKeyword;
  for (std::string_view word : kNoTypeNames) {
    if (part == word) return NameFault::kKeyword;
  }
  if (isWindowsDevice(part)) return NameFault::kDeviceName;
  return NameFault::kNone;
}

// Returns whether `c`, beyond ASCII, is in one of `ranges`.
template <size_t kCount>
bool inRanges(uint32_t c, const CodeRange (&ranges)[kCount]) {
  const CodeRange* end = ranges + kCount;
  const CodeRange* found = std::upper_bound(
      ranges, end, c,
      [](uint32_t code, const CodeRange& range) { return code < range.first; });
  return found != ranges && c <= found[-1].last;
}

}  // namespace

bool takeCharacter(std::string_view* text, uint32_t* c) {
  const unsigned char first = static_cast<unsigned char>((*text)[0]);
  size_t length = first < 0x80   ? 1
                  : first < 0xC2 ? 0
                  : first < 0xE0 ? 2
                  : first < 0xF0 ? 3
                  : first < 0xF5 ? 4
                                 : 0;
  if (length == 0 || length > text->size()) return false;
  static constexpr uint32_t kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  *c = first & kLeadBits[length];
  for (size_t i = 1; i < length; ++i) {
    unsigned char next = static_cast<unsigned char>((*text)[i]);
    if ((next & 0xC0) != 0x80) return false;
    *c = (*c << 6) | (next & 0x3F);
  }
  if (*c < kLeast[length] || *c > 0x10FFFF || (*c >= 0xD800 && *c <= 0xDFFF)) {
    return false;
  }
  text->remove_prefix(length);
  return true;
}

WordList javaKeywords() { return WordList{kKeywords, std::size(kKeywords)}; }

WordList javaRestrictedTypeNames() {
  return WordList{kNoTypeNames, std::size(kNoTypeNames)};
}

bool isInvisible(uint32_t c) {
  if (c < 0x80) return c < 0x20 || c == 0x7F;
  return inRanges(c, kInvisible);
}

// Checks a dotted name part by part; the last part may be `*` where
// `star_last`.
NameFault checkDotted(std::string_view name, bool star_last) {
  for (;;) {
    size_t dot = name.find('.');
    std::string_view part = name.substr(0, dot);
    NameFault fault = checkPart(part, star_last && dot == name.npos);
    if (fault != NameFault::kNone || dot == name.npos) return fault;
    name.remove_prefix(dot + 1);
  }
}

NameFault checkClassName(std::string_view name) {
  NameFault fault = checkPart(name, false);
  if (fault == NameFault::kNotIdentifier &&
      checkFieldName(name) == NameFault::kNone) {
    return NameFault::kNotAscii;
  }
  return fault;
}

NameFault checkFieldName(std::string_view name) {
  if (name.empty()) return NameFault::kNotIdentifier;
  std::string_view rest = name;
  for (bool first = true; !rest.empty(); first = false) {
    uint32_t c;
    if (!takeCharacter(&rest, &c)) return NameFault::kNotIdentifier;
    bool fits = c < 0x80 ? (first ? isStart(static_cast<char>(c))
                                  : isPart(static_cast<char>(c)))
                         : inRanges(c, kJavaIdentifierStarts) ||
                               (!first && inRanges(c, kJavaIdentifierParts));
    if (!fits) return NameFault::kNotIdentifier;
  }
  return isKeyword(name) ? NameFault::kKeyword : NameFault::kNone;
}

bool isWindowsDevice(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  for (std::string_view device : kDevices) {
    if (sameDevice(base, device)) return true;
  }
  if (base.size() < 4) return false;
  for (std::string_view device : kNumberedDevices) {
    if (!sameDevice(base.substr(0, 3), device)) continue;
    for (std::string_view digit : kDeviceDigits) {
      if (base.substr(3) == digit) return true;
    }
  }
  return false;
}

std::string javaFileNameOf(std::string_view name, std::string* fault) {
  // The device first: it names the file, whatever else is wrong with it.
  NameFault found =
      isWindowsDevice(name) ? NameFault::kDeviceName : checkClassName(name);
  if (found != NameFault::kNone) {
    *fault = "class name '" + quoted(name) + "' is " +
             std::string(describeNameFault(found));
  } else if (name.size() > kLongestClassName) {
    *fault = "class name '" + quoted(name) + "' is too long: at most " +
             std::to_string(kLongestClassName) +
             " bytes, so that its file and the temporary file beside it fit "
             "a file name";
  } else {
    fault->clear();
    return std::string(name) + std::string(kJavaExtension);
  }
  return std::string();
}

NameFault checkPackageName(std::string_view name) {
  NameFault fault = checkDotted(name, false);
  if (fault != NameFault::kNone) return fault;
  for (size_t start = 0; start <= name.size();) {
    size_t dot = std::min(name.find('.', start), name.size());
    if (dot - start > kLongestFileName) return NameFault::kTooLong;
    start = dot + 1;
  }
  return NameFault::kNone;
}

NameFault checkImportName(std::string_view name) {
  if (name == "*") return NameFault::kNotIdentifier;
  return checkDotted(name, true);
}

std::string_view describeNameFault(NameFault fault) {
  switch (fault) {
    case NameFault::kNone:
      return "a Java name";
    case NameFault::kNotIdentifier:
      return "not a Java name";
    case NameFault::kKeyword:
      return "a Java keyword";
    case NameFault::kDeviceName:
      return "a device name on Windows";
    case NameFault::kNotAscii:
      return "not an ASCII Java name (a class name names a file)";
    case NameFault::kTooLong:
      return "too long: a part of at most 255 bytes names a folder";
  }
  return "";
}

std::string settingsFault(std::string_view package_name,
                          const std::vector<std::string>& imports) {
  if (!package_name.empty()) {
    if (NameFault fault = checkPackageName(package_name);
        fault != NameFault::kNone) {
      return "package '" + quoted(package_name) + "' is " +
             std::string(describeNameFault(fault));
    }
  }
  for (const std::string& name : imports) {
    if (NameFault fault = checkImportName(name); fault != NameFault::kNone) {
      return "import '" + quoted(name) + "' is " +
             std::string(describeNameFault(fault));
    }
  }
  return std::string();
}

std::string classHeader(std::string_view package_name,
                        const std::vector<std::string>& imports) {
  std::string header;
  if (!package_name.empty()) {
    header += "package ";
    header += package_name;
    header += ";\n";
  }
  for (const std::string& name : imports) header += "import " + name + ";\n";
  if (!header.empty()) header += "\n";
  return header;
}

std::string packageFolder(std::string_view package_name) {
  if (package_name.empty()) return std::string();
  std::string folder(package_name);
  for (char& c : folder) {
    if (c == '.') c = '/';
  }
  return folder + "/";
}

}  // namespace beangen
