// The XML parser's document model: nodes and attributes that point into the
// parsed buffer, the arena they are carved from, the document that owns both,
// and the parser's own error. The parser itself is in xml_dom_parser.hpp.
// Tested by tests/xml/xml_dom_test.cpp.
#ifndef OSTREL_PROPERTY_TREE_DETAIL_XML_DOM_HPP
#define OSTREL_PROPERTY_TREE_DETAIL_XML_DOM_HPP

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <vector>

namespace ostrel {
namespace property_tree {
namespace detail {
namespace xml_dom {

// A text the parser rejected: one of its fixed messages and the byte of the
// buffer at which the problem was found. It never leaves the library: the XML
// front end turns it into xml_parser_error with a line number, so its type
// stays out of the shared library's symbol table.
class parse_error : public std::exception {
 public:
  parse_error(const char* text, char* position) noexcept : text_(text), position_(position) {}
  const char* what() const noexcept override { return text_; }
  char* position() const noexcept { return position_; }

 private:
  const char* text_;  // fixed message text
  char* position_;    // where in the buffer the error was found
};

// The parser's fixed messages.
namespace messages {
inline constexpr const char expected_lt[] = "expected <";
inline constexpr const char unexpected_end[] = "unexpected end of data";
inline constexpr const char expected_element_name[] = "expected element name";
inline constexpr const char expected_equals[] = "expected =";
inline constexpr const char expected_quote[] = "expected ' or \"";
inline constexpr const char expected_gt[] = "expected >";
inline constexpr const char expected_semicolon[] = "expected ;";
inline constexpr const char invalid_numeric_entity[] = "invalid numeric character entity";
inline constexpr const char nesting_too_deep[] = "element nesting too deep";
}  // namespace messages

enum class dom_node_kind {
  document_node,  // the document itself
  element_node,   // an element
  text_node,      // one run of character data
  cdata_node,     // one CDATA section
  comment_node,   // one comment, only when the mode keeps comments
};

// The switches of a parse, fixed at compile time: each combination is its own
// instance of the parser.
enum dom_parse_mode : int {
  make_comment_nodes = 1,  // comments become comment nodes instead of being skipped
  condense_text = 2,       // character data is trimmed and its white-space runs collapsed
  check_only = 4,          // no node is made and no byte written; elements go to an element_observer
};

// What a checking parse reports: the start of every element once its start
// tag is read (where its "<" is, and its name), and its end, properly nested.
// An element written as "<x/>" ends right after it starts.
class element_observer {
 public:
  virtual ~element_observer() = default;
  virtual void element_started(const char* lt, const char* name, std::size_t name_length) = 0;
  virtual void element_ended() = 0;
};

inline const char* empty_text() noexcept {
  static const char nothing[1] = {0};
  return nothing;
}

class dom_node;

// One attribute, in the element's singly linked list, in document order.
class dom_attribute {
 public:
  const char* name() const noexcept { return name_ ? name_ : empty_text(); }
  const char* value() const noexcept { return value_ ? value_ : empty_text(); }
  std::uint64_t name_length() const noexcept { return name_length_; }
  std::uint64_t value_length() const noexcept { return value_length_; }
  dom_attribute* next_attribute() const noexcept { return next_; }

 private:
  template <int Mode>
  friend class dom_parser;

  char* name_ = nullptr;            // NUL-terminated, in the buffer
  char* value_ = nullptr;           // NUL-terminated, decoded, in the buffer
  std::uint64_t name_length_ = 0;   // bytes, without the NUL
  std::uint64_t value_length_ = 0;  // bytes, without the NUL
  dom_attribute* next_ = nullptr;
};

// One node. Nodes are kept small, since a document has about one per dozen
// bytes of text: an element stores its name and a text node its value in the
// same place, the kind shares a word with that text's length, and children
// and attributes are singly linked (the parser keeps the last of each while
// it appends).
class dom_node {
 public:
  explicit dom_node(dom_node_kind kind) noexcept : length_and_kind_(std::uint64_t(kind) << length_bits) {}

  dom_node_kind kind() const noexcept { return static_cast<dom_node_kind>(length_and_kind_ >> length_bits); }
  // An element's name; empty for other kinds.
  const char* name() const noexcept { return is_element() && text_ ? text_ : empty_text(); }
  std::uint64_t name_length() const noexcept { return is_element() ? length() : 0; }
  // A text, CDATA or comment node's text. For an element, the value of its
  // first text child that does not begin with a NUL byte, or else of its last
  // text child; empty when it has none.
  const char* value() const noexcept {
    const dom_node* source = value_source();
    return source && source->text_ ? source->text_ : empty_text();
  }
  std::uint64_t value_length() const noexcept {
    const dom_node* source = value_source();
    return source ? source->length() : 0;
  }
  dom_node* parent() const noexcept { return parent_; }
  dom_node* first_child() const noexcept { return first_child_; }
  dom_node* next_sibling() const noexcept { return next_sibling_; }
  dom_attribute* first_attribute() const noexcept { return first_attribute_; }

 private:
  template <int Mode>
  friend class dom_parser;

  static constexpr int length_bits = 56;  // the kind sits in the top byte
  static constexpr std::uint64_t length_mask = (std::uint64_t(1) << length_bits) - 1;

  bool is_element() const noexcept { return kind() == dom_node_kind::element_node; }
  std::uint64_t length() const noexcept { return length_and_kind_ & length_mask; }
  void set_text(char* text, std::uint64_t length) noexcept {
    text_ = text;
    length_and_kind_ = (length_and_kind_ & ~length_mask) | (length & length_mask);
  }

  const dom_node* value_source() const noexcept {
    if (!is_element()) return this;
    const dom_node* last_text = nullptr;
    for (const dom_node* c = first_child_; c; c = c->next_sibling_) {
      if (c->kind() != dom_node_kind::text_node) continue;
      if (c->length() != 0 && c->text_[0] != 0) return c;
      last_text = c;
    }
    return last_text;
  }

  char* text_ = nullptr;             // the name of an element, the value of any other node; in the buffer
  std::uint64_t length_and_kind_;    // bytes of text_ (without its NUL), and the kind in the top byte
  dom_node* parent_ = nullptr;       // the containing node; null for the document
  dom_node* first_child_ = nullptr;  // children in document order, through next_sibling_
  dom_node* next_sibling_ = nullptr;
  dom_attribute* first_attribute_ = nullptr;  // attributes in document order, through next_attribute
};

// Hands out 8-byte-aligned pieces of a first inner area and then of 65,558-byte
// blocks from the heap; pieces are never freed one by one. Each extra block
// starts with a link to the block before it, so that release is one walk.
class node_arena {
 public:
  static constexpr std::size_t first_area_size = 65536;
  static constexpr std::size_t block_size = 65558;

  node_arena() noexcept = default;
  node_arena(const node_arena&) = delete;
  node_arena& operator=(const node_arena&) = delete;
  ~node_arena() { release(); }

  void* allocate(std::size_t size) {
    size = (size + 7) & ~std::size_t(7);
    if (static_cast<std::size_t>(end_ - next_) < size) start_block();
    void* piece = next_;
    next_ += size;
    return piece;
  }

  template <class T, class... Args>
  T* make(Args... args) {
    return new (allocate(sizeof(T))) T(args...);
  }

  void release() noexcept {
    while (current_block_) {
      char* previous = *reinterpret_cast<char**>(align(current_block_));
      delete[] current_block_;
      current_block_ = previous;
    }
    next_ = first_area_;
    end_ = first_area_ + first_area_size;
  }

 private:
  static char* align(char* p) noexcept {
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    return p + ((8 - address % 8) % 8);
  }

  void start_block() {
    char* block = new char[block_size];
    char* link = align(block);
    *reinterpret_cast<char**>(link) = current_block_;
    current_block_ = block;
    next_ = link + 8;
    end_ = block + block_size;
  }

  alignas(8) char first_area_[first_area_size];
  char* next_ = first_area_;                   // first free byte of the current area
  char* end_ = first_area_ + first_area_size;  // end of the current area
  char* current_block_ = nullptr;              // newest extra block; null while in the first area
};

// A parsed document: the document node, whose children are the top-level
// nodes, and the arena that holds every node. It is made on the heap only,
// so that its first arena area never sits on the caller's stack.
class dom_document : public dom_node {
 public:
  static std::unique_ptr<dom_document> create() { return std::unique_ptr<dom_document>(new dom_document); }
  dom_document(const dom_document&) = delete;
  dom_document& operator=(const dom_document&) = delete;

  // Parses the NUL-terminated buffer in place; the buffer must outlive the
  // document. Throws parse_error; the document is then only fit to be destroyed.
  template <int Mode>
  void parse(char* text);

  // Drops what the document held and parses, in place, the one element whose
  // "<" is at `lt` (only its start tag, when `start_tag_only`), which becomes
  // the document's only child. The text around it is not read, so it must be
  // one that check_document accepted in the same mode, and the element must
  // not have been parsed in place before: its bytes are rewritten.
  template <int Mode>
  dom_node& parse_element(char* lt, bool start_tag_only);

 private:
  template <int Mode>
  friend class dom_parser;

  dom_document() noexcept : dom_node(dom_node_kind::document_node) {}

  node_arena arena_;
  std::vector<dom_node*> last_children_;  // the parser's, by open depth: the last child there; kept for reuse
};

// Reads the NUL-terminated buffer exactly as dom_document::parse<Mode> would,
// failing with the same parse_error at the same position, but makes no node
// and leaves every byte as it is; each element is reported to `observer`.
template <int Mode>
void check_document(char* text, element_observer& observer);

}  // namespace xml_dom
}  // namespace detail
}  // namespace property_tree
}  // namespace ostrel

#include "ostrel/property_tree/detail/xml_dom_parser.hpp"

#endif  // OSTREL_PROPERTY_TREE_DETAIL_XML_DOM_HPP
