// The library's errors as the Python exceptions of ostrel/_errors.py: each
// C++ error type maps to one class there, built with the error's own message
// and position (for GraphML, that of the element at fault), so that str(e)
// can name both.
#include "errors.hpp"

#include <pybind11/pybind11.h>

#include <exception>

#include "ostrel/exception/element_position.hpp"
#include "ostrel/exception/exception.hpp"
#include "ostrel/graph/graph_errors.hpp"
#include "ostrel/property_tree/ptree_error.hpp"
#include "ostrel/property_tree/xml_parser_error.hpp"

namespace ostrel_python {
namespace {

namespace py = pybind11;

// The line and offset of the element at fault, None when the error has none.
py::object line_of(const ostrel::element_position& at) {
  return at.has_position() ? py::object(py::int_(at.line())) : py::object(py::none());
}
py::object offset_of(const ostrel::element_position& at) {
  return at.has_position() ? py::object(py::int_(at.offset())) : py::object(py::none());
}

void translate(std::exception_ptr pending) {
  namespace pt = ostrel::property_tree;
  try {
    std::rethrow_exception(pending);
  } catch (const ostrel::bad_graphviz_syntax& e) {
    set_error("DotSyntaxError", e.message(), e.line(), e.column(), e.offset());
  } catch (const ostrel::directed_graph_error& e) {
    set_error("DirectednessError", e.what(), true, line_of(e), offset_of(e));
  } catch (const ostrel::undirected_graph_error& e) {
    set_error("DirectednessError", e.what(), false, line_of(e), offset_of(e));
  } catch (const ostrel::parse_error& e) {
    set_error("GraphMLError", e.what(), line_of(e), offset_of(e));
  } catch (const pt::xml_parser::xml_parser_error& e) {
    set_error("XMLError", e.message(), e.line());
  } catch (const pt::ptree_bad_path& e) {  // an attribute or element the GraphML reader needs is missing
    set_error("GraphMLError", e.what(), line_of(e), offset_of(e));
  } catch (const std::exception& e) {
    // Every other error the library throws is wrapped; the rest is pybind11's to translate.
    if (dynamic_cast<const ostrel::exception*>(&e) == nullptr) throw;
    set_error("Error", e.what());
  }
}

}  // namespace

void register_error_translation() { py::register_exception_translator(translate); }

}  // namespace ostrel_python
