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

#include <cstddef>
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

// The Python objects of one conversion, each made once: every name, and
// every short value (shared, as they are immutable). Names repeat across a
// whole graph, and so do short values, DOT defaults above all; one object
// each saves both time and memory.
class object_cache {
 public:
  py::handle name(const std::string& text);
  py::object value(const ostrel::attribute& a);

 private:
  // Longer values are seldom repeated; they are converted each time, and
  // kept out of the cache, whose keys then need no memory of their own.
  static constexpr std::size_t longest_shared_value = 15;

  std::unordered_map<std::string, py::object> names_;
  // by the value's declared kind, real being the last; booleans need none
  std::unordered_map<std::string, py::object> values_[static_cast<std::size_t>(ostrel::value_kind::real) + 1];
};

// A new dict of the attributes, in list order.
py::dict attribute_dict(const ostrel::attribute_list& attributes, object_cache& cache);

}  // namespace ostrel_python

#endif  // OSTREL_PYTHON_VALUES_HPP
