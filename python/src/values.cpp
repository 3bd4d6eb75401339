// Texts and attribute values between the ready-made graph and Python (see values.hpp).
#include "values.hpp"

#include <Python.h>

#include <cstddef>

namespace ostrel_python {

// The surrogateescape handler turns each byte that is not valid UTF-8 into a lone surrogate
// instead of failing: byte 0xE9 on its own becomes U+DCE9, which encoded() turns back into 0xE9.
py::str decoded(const std::string& text) {
  PyObject* s = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape");
  if (s == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(s);
}

std::string encoded(py::handle text) {
  PyObject* bytes = PyUnicode_AsEncodedString(text.ptr(), "utf-8", "surrogateescape");
  if (bytes == nullptr) throw py::error_already_set();
  // Takes over the new reference, so the bytes object is released on return, after its contents
  // have been copied. The copy goes by length, so a NUL inside the text does not cut it short.
  const py::bytes owner = py::reinterpret_steal<py::bytes>(bytes);
  return std::string(PyBytes_AS_STRING(bytes), static_cast<std::size_t>(PyBytes_GET_SIZE(bytes)));
}

py::object typed_value(const ostrel::attribute& a) {
  const ostrel::typed_value v = a.typed();
  switch (v.kind) {
    case ostrel::value_kind::boolean:
      return py::bool_(v.boolean);
    case ostrel::value_kind::integer:
      return py::int_(v.integer);
    case ostrel::value_kind::real:
      return py::float_(v.real);
    case ostrel::value_kind::string:
      break;
  }
  // Reached for string values and for texts that do not parse as their declared type, since
  // typed() reports those as string too: "5.0" declared int stays the str "5.0".
  return decoded(a.value);
}

// The order of the checks matters. Python's bool is a subclass of int, so True tested after
// PyLong_Check would come out as a long.
typed_text text_of_value(py::handle value, const char* holder) {
  if (PyBool_Check(value.ptr())) return {value.ptr() == Py_True ? "true" : "false", "boolean"};
  if (PyLong_Check(value.ptr())) return {encoded(py::str(value)), "long"};
  if (PyIndex_Check(value.ptr()) && !PyFloat_Check(value.ptr()))  // integers of other types, numpy's say
    return {encoded(py::str(py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr())))), "long"};
  if (PyFloat_Check(value.ptr())) return {encoded(py::repr(value)), "double"};
  if (PyUnicode_Check(value.ptr())) return {encoded(value), "string"};
  throw py::type_error(std::string("cannot write a value of type ") + Py_TYPE(value.ptr())->tp_name + " (" +
                       holder + "): only str, int, float and bool are written");
}

// The handle returned is borrowed: the map holds the reference, so it is good only while the cache
// lives or the caller has taken its own.
py::handle object_cache::name(const std::string& text) {
  auto found = names_.find(text);
  if (found == names_.end()) found = names_.emplace(text, decoded(text)).first;
  return found->second;
}

// Entries are kept apart by declared kind, because one text can give different objects: "1" is the
// int 1 under an integer type and the str "1" under string.
py::object object_cache::value(const ostrel::attribute& a) {
  const ostrel::value_kind kind = a.declared();
  if (a.value.size() > longest_shared_value || kind == ostrel::value_kind::boolean) return typed_value(a);
  auto& values = values_[static_cast<std::size_t>(kind)];
  auto found = values.find(a.value);
  if (found == values.end()) found = values.emplace(a.value, typed_value(a)).first;
  return found->second;
}

py::dict attribute_dict(const ostrel::attribute_list& attributes, object_cache& cache) {
  py::dict d;
  for (const ostrel::attribute& a : attributes) d[cache.name(a.name)] = cache.value(a);
  return d;
}

}  // namespace ostrel_python
