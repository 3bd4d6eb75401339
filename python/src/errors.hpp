// The library's errors as the Python exceptions of ostrel/_errors.py.
// Tested by python/tests/test_errors.py.
#ifndef OSTREL_PYTHON_ERRORS_HPP
#define OSTREL_PYTHON_ERRORS_HPP

#include <pybind11/pybind11.h>

#include <utility>

namespace ostrel_python {

// Sets the pending Python error to an instance of the ostrel._errors class
// of that name, built from args.
template <class... Args>
void set_error(const char* class_name, Args&&... args) {
  namespace py = pybind11;
  const py::object type = py::module_::import("ostrel._errors").attr(class_name);
  const py::object error = type(std::forward<Args>(args)...);
  PyErr_SetObject(type.ptr(), error.ptr());
}

// Registers the translation with pybind11; called once when the module loads.
void register_error_translation();

}  // namespace ostrel_python

#endif  // OSTREL_PYTHON_ERRORS_HPP
