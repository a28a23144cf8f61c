#include "field_types.h"

#include "byte_stream.h"
#include "class_description.h"
#include "field_template.h"

namespace beangen {
namespace {

constexpr TemplateForEveryType kSetterBodies = fillForEveryType(kSetterBody);
constexpr TemplateForEveryType kGetterExpressions =
    fillForEveryType(kGetterExpression);
static_assert(kSetterBodies.filled && kGetterExpressions.filled,
              "every type fills the templates");

// Prints `filled`, for field `index`.
void printForField(const TemplateForEveryType& filled, size_t index,
                   const ClassDescription& description, Output& out) {
  filled.byType[static_cast<size_t>(description.fieldType(index))].print(
      description.fieldName(index), out);
}

}  // namespace

void reportInvalidType(std::string_view token, Output& out) {
  out << "Invalid type: " << token << "\n";
}

void buildSetterBody(size_t index, const ClassDescription& description,
                     Output& out) {
  printForField(kSetterBodies, index, description, out);
}

void buildGetterExpression(size_t index, const ClassDescription& description,
                           Output& out) {
  printForField(kGetterExpressions, index, description, out);
}

}  // namespace beangen
