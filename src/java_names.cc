#include "java_names.h"

#include <cstddef>

#include "diagnostics.h"

namespace beangen {
namespace {

// The words a Java class, package or import part may not be: the keywords,
// the literals, and the names that may not name a type.
constexpr std::string_view kReserved[] = {
    "_",          "abstract",  "assert",       "boolean", "break",
    "byte",       "case",      "catch",        "char",    "class",
    "const",      "continue",  "default",      "do",      "double",
    "else",       "enum",      "extends",      "false",   "final",
    "finally",    "float",     "for",          "goto",    "if",
    "implements", "import",    "instanceof",   "int",     "interface",
    "long",       "native",    "new",          "null",    "package",
    "permits",    "private",   "protected",    "public",  "record",
    "return",     "sealed",    "short",        "static",  "strictfp",
    "super",      "switch",    "synchronized", "this",    "throw",
    "throws",     "transient", "true",         "try",     "var",
    "void",       "volatile",  "while",        "yield",
};

// The names that Windows gives to devices, whatever follows a dot.
constexpr std::string_view kDevices[] = {"CON", "PRN", "AUX", "NUL"};
constexpr std::string_view kNumberedDevices[] = {"COM", "LPT"};

bool isStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
         c == '$';
}

bool isPart(char c) { return isStart(c) || (c >= '0' && c <= '9'); }

char upper(char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

// Returns whether `name` equals `device`, in any case.
bool sameDevice(std::string_view name, std::string_view device) {
  if (name.size() != device.size()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    if (upper(name[i]) != device[i]) return false;
  }
  return true;
}

bool isDeviceName(std::string_view name) {
  for (std::string_view device : kDevices) {
    if (sameDevice(name, device)) return true;
  }
  for (std::string_view device : kNumberedDevices) {
    if (name.size() == 4 && name[3] >= '0' && name[3] <= '9' &&
        sameDevice(name.substr(0, 3), device)) {
      return true;
    }
  }
  return false;
}

// Checks one dotted part; `*` passes where `star` allows it.
NameFault checkPart(std::string_view part, bool star) {
  if (star && part == "*") return NameFault::kNone;
  if (part.empty() || !isStart(part[0])) return NameFault::kNotIdentifier;
  for (char c : part) {
    if (!isPart(c)) return NameFault::kNotIdentifier;
  }
  for (std::string_view word : kReserved) {
    if (part == word) return NameFault::kKeyword;
  }
  if (isDeviceName(part)) return NameFault::kDeviceName;
  return NameFault::kNone;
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

}  // namespace

NameFault checkClassName(std::string_view name) {
  return checkPart(name, false);
}

NameFault checkPackageName(std::string_view name) {
  return checkDotted(name, false);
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
