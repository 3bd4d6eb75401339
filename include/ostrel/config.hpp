// Build-wide macros: symbol visibility of the shared library.
//
// libostrel.so is built with hidden visibility. OSTREL_API marks the two entry
// points, the only functions it exports. OSTREL_SYMBOL_VISIBLE marks the types
// whose run-time type information must stay one type across the library
// boundary, so that a program catches the library's errors by type.
#ifndef OSTREL_CONFIG_HPP
#define OSTREL_CONFIG_HPP

#if defined(__GNUC__) || defined(__clang__)
#define OSTREL_API __attribute__((visibility("default")))
#define OSTREL_SYMBOL_VISIBLE __attribute__((visibility("default")))
#else
#define OSTREL_API
#define OSTREL_SYMBOL_VISIBLE
#endif

#endif  // OSTREL_CONFIG_HPP
