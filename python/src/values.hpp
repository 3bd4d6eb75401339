// Texts and attribute values between the ready-made graph and Python.
//
// Names and values are bytes in the graph. They become str by UTF-8 with the
// surrogateescape error handler, so a byte that is not UTF-8 (a Latin-1 DOT
// file, say) survives the trip to Python and back unchanged. GraphML values
// become int, float or bool by their declared type, as the ready-made graph
// reads them (attribute::typed), and stay str when their text is not one of
// that type. Tested by python/tests/.
#ifndef OSTREL_PYTHON_VALUES_HPP
#define OSTREL_PYTHON_VALUES_HPP

#include <pybind11/pybind11.h>

#include <string>
#include <unordered_map>

#include "ostrel/graph/attributed_graph.hpp"

namespace ostrel_python {

namespace py = pybind11;

// The str of a name or value text.
py::str decoded(const std::string& text);

// The bytes of a str, as decoded() would give them back.
std::string encoded(py::handle text);

// The Python value of one attribute, by its declared type.
py::object typed_value(const ostrel::attribute& a);

// A text and its GraphML type for a Python value, as NetworkX's writer types
// them: bool as boolean, int as long, float as double, str as string.
// Anything else raises TypeError naming what holds it.
struct typed_text {
  std::string value;
  std::string type;
};
typed_text text_of_value(py::handle value, const char* holder);

// Decodes each distinct text once: vertex names and attribute names repeat
// across a whole graph, and one str object each saves both time and memory.
class str_cache {
 public:
  py::handle get(const std::string& text);

 private:
  std::unordered_map<std::string, py::object> items_;
};

// A new dict of the attributes, in list order.
py::dict attribute_dict(const ostrel::attribute_list& attributes, str_cache& names);

}  // namespace ostrel_python

#endif  // OSTREL_PYTHON_VALUES_HPP
