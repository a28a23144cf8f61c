// Java names as beangen-build takes them from its settings and from the
// descriptions: class names that become file names, field names, and the
// package and imports of the header written before each class.
#ifndef BEANGEN_JAVA_NAMES_H_
#define BEANGEN_JAVA_NAMES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace beangen {

// Takes the UTF-8 character at the start of `*text`, which is not empty,
// into `*c` and drops it from `*text`. Returns false for bytes that are not
// UTF-8: a cut sequence, an overlong form, a surrogate, or past U+10FFFF.
bool takeCharacter(std::string_view* text, uint32_t* c);

// The longest file name of the usual file systems, in bytes.
constexpr size_t kLongestFileName = 255;

// beangen-build writes a class's file NAME through a temporary file beside
// it, .NAME.beangen-tmp.
constexpr std::string_view kTemporaryPrefix = ".";
constexpr std::string_view kTemporarySuffix = ".beangen-tmp";
constexpr std::string_view kJavaExtension = ".java";

// The longest class name, in bytes, whose file and temporary file both fit
// a file name.
constexpr size_t kLongestClassName =
    kLongestFileName - kTemporaryPrefix.size() - kJavaExtension.size() -
    kTemporarySuffix.size();

// Returns the name of the file that beangen-build saves the class named
// `name`, any bytes, as: the name and ".java". Returns an empty name, and
// what refuses it in `*fault` in beangen-build's words ("class name 'X' is
// ..."), for a name it does not write: a device name that Windows reserves
// (isWindowsDevice()), a name checkClassName() refuses, or one longer than
// kLongestClassName bytes. beangen-build and the playground page name
// files by this one rule.
std::string javaFileNameOf(std::string_view name, std::string* fault);

// Returns whether Windows takes the file name `name` for a device: the part
// before its first dot, spaces at its end dropped, is CON, PRN, AUX or NUL,
// or COM or LPT and a digit (the superscripts 1, 2 and 3 too), in any case.
bool isWindowsDevice(std::string_view name);

// Returns whether `c` cannot be seen as it is: a control or format
// character, a separator of lines, paragraphs or spaces (but the ASCII
// space), a default-ignorable code point, or the blank Braille pattern.
// Such a character can hide in a name, or turn the text's direction.
bool isInvisible(uint32_t c);

// A list of words, which a range-for reads.
struct WordList {
  const std::string_view* first;
  size_t count;
  const std::string_view* begin() const { return first; }
  const std::string_view* end() const { return first + count; }
};

// Returns Java's keywords and literals, which no name may be, in byte order.
WordList javaKeywords();

// Returns the restricted names, which may name a field but no type, in byte
// order.
WordList javaRestrictedTypeNames();

// What is wrong with a name, if anything.
enum class NameFault {
  kNone,
  kNotIdentifier,  // not [A-Za-z_$][A-Za-z0-9_$]*, parts of a dotted name
  kKeyword,        // a Java keyword, literal or restricted name
  kDeviceName,     // a device name that Windows reserves: CON, NUL, COM1, ...
  kNotAscii,       // a Java identifier, but not an ASCII one
  kTooLong,        // a package part longer than a folder's name may be
};

// Checks a class name, which becomes a file name: an ASCII Java identifier
// (so that every file system and javac's reading of file names agree on
// it) that is no keyword and names no Windows device, in any case. Returns
// the first fault found.
NameFault checkClassName(std::string_view name);

// Checks a field name, which becomes a name in the class: a Java
// identifier, letters and digits beyond ASCII as Java defines them, that is
// no keyword or literal. The characters that Java would ignore in it
// (format and control characters) are refused. Bytes that are not UTF-8 are
// no name.
NameFault checkFieldName(std::string_view name);

// Checks a package name: class names joined by dots, each of at most
// kLongestFileName bytes (each part becomes a folder).
NameFault checkPackageName(std::string_view name);

// Checks an import: identifiers joined by dots, the last of which may be
// `*`.
NameFault checkImportName(std::string_view name);

// Returns what `fault` says of a name, after "is ": "not a Java
// identifier", and so on.
std::string_view describeNameFault(NameFault fault);

// Returns what is wrong with a package and imports as beangen-build takes
// them, "package 'NAME' is a Java keyword" and so on for the first that is no
// Java name (an empty package is none), or an empty text.
std::string settingsFault(std::string_view package_name,
                          const std::vector<std::string>& imports);

// Returns the header of every class file: "package P;\n", then "import I;\n"
// for each import in order, then "\n"; empty without a package or imports.
std::string classHeader(std::string_view package_name,
                        const std::vector<std::string>& imports);

// Returns where a class of `package_name` goes below the output folder,
// with '/' after each part: "org/example/app/"; empty without a package.
std::string packageFolder(std::string_view package_name);

}  // namespace beangen

#endif  // BEANGEN_JAVA_NAMES_H_
