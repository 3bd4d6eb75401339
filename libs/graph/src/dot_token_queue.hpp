// token_queue: the DOT parser's tokens, read a few ahead of the parser.
//
// On a text with many nodes, looking a node's name up in the parser's index
// misses the cache on the name's slot, and so does a subgraph's name in the
// index of subgraphs. Once the node index has outgrown the faster caches, the
// queue reads a few tokens ahead and fetches the slot of each name while the
// tokens before it are parsed; until then it reads each token when the parser
// first asks for it. The tokenizer depends on nothing the parser does, so
// reading ahead changes no token; an error the tokenizer raises ahead is held
// and raised when the parser asks for the token it was reading, so what
// reaches the caller, and in which order, is what reading on demand gives.
// Private to the library; tested through tests/dot/dot_parser_test.cpp.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_TOKEN_QUEUE_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_TOKEN_QUEUE_HPP

#include <array>
#include <cstddef>
#include <exception>
#include <new>
#include <string_view>
#include <type_traits>

#include "dot_name_index.hpp"
#include "dot_tokenizer.hpp"

namespace ostrel {
namespace read_graphviz_detail {

class token_queue {
 public:
  // Nodes named before the queue starts reading ahead: their index's slots
  // then take a megabyte, more than the faster caches hold.
  static constexpr std::size_t names_before_reading_ahead = std::size_t{1} << 15;

  // node_index and scope_index are the indexes whose slots node and
  // subgraph names are fetched from; they are read only once the first
  // token is asked for.
  token_queue(const char* begin, const char* end, const name_index& node_index, const name_index& scope_index)
      : tokens_(begin, end), node_index_(node_index), scope_index_(scope_index) {}

  const token& peek() {
    if (held_ == 0) read_on_demand();
    return ring_[first_];
  }

  token take() {
    const token taken = peek();
    first_ = (first_ + 1) % ring_size;
    --held_;
    if (held_ < refill_below && (reading_ahead_ || starts_reading_ahead())) read_ahead();
    return taken;
  }

  const char* text_begin() const noexcept { return tokens_.text_begin(); }
  text_store& kept_texts() noexcept { return tokens_.kept_texts(); }

 private:
  // A name is looked up some tokens after it is read: far enough ahead that
  // the slot has arrived, near enough that it is still in the cache. The
  // queue is topped up once it has fallen below refill_below tokens, nine at
  // a time, so that the call and its set-up are paid once per nine tokens
  // rather than once per token; a name is then read 3 to 12 tokens before
  // the parser looks it up.
  static constexpr std::size_t read_ahead_distance = 12;
  static constexpr std::size_t refill_below = 4;
  static constexpr std::size_t ring_size = 16;
  static_assert(read_ahead_distance < ring_size, "the ring holds every token read ahead");
  // A token is constructed over the one before it in its ring slot without
  // destroying that one first, which is sound only while it has nothing to destroy.
  static_assert(std::is_trivially_destructible<token>::value,
                "a ring slot is reused without a destructor call");

  // Reading ahead pays once the index has outgrown the caches: before, each
  // token is read when the parser first asks for it.
  bool starts_reading_ahead() noexcept {
    reading_ahead_ = node_index_.size() >= names_before_reading_ahead;
    return reading_ahead_;
  }

  // Nothing is held, so an error is the parser's at once.
  void read_on_demand() {
    if (failure_) std::rethrow_exception(failure_);
    new (&ring_[first_]) token(tokens_.next_token());
    held_ = 1;
  }

  // Whether the latest token read may be a node's name. An identifier is a
  // node's name unless it is an attribute's name or value or a subgraph's
  // name. Whether it is an attribute's name shows only once the token after
  // it is read, so the decision lags one token behind; the name's token
  // stays in the ring that long. An identifier after the subgraph keyword
  // is a subgraph's name at once.
  struct name_watch {
    token_kind latest_kind = token_kind::eof;     // kind of the latest token read
    const std::string_view* node_name = nullptr;  // its text, if it may be a node's name

    // Takes in the token read after the latest, fetching the slot of the
    // latest's name once it shows to be a node's, and of a subgraph's name.
    void see(const token& next, const name_index& nodes, const name_index& scopes) {
      if (node_name != nullptr && next.kind != token_kind::equal)
        nodes.prefetch_slot(name_index::key_of(*node_name));
      node_name = nullptr;
      if (next.kind == token_kind::identifier && latest_kind != token_kind::equal) {
        if (latest_kind == token_kind::subgraph)
          scopes.prefetch_slot(name_index::key_of(next.text));
        else
          node_name = &next.text;
      }
      latest_kind = next.kind;
    }
  };

  // Tops the queue up to read_ahead_distance tokens. Once the tokenizer has
  // failed it is not asked again; its error is raised when the parser
  // reaches it. Kept out of line, so that take stays small for texts that
  // never read ahead. The state it changes is kept in locals while it runs:
  // the tokenizer's calls cannot change those, so they stay in registers.
  [[gnu::noinline]] void read_ahead() {
    if (failure_) return;
    std::size_t held = held_;
    name_watch watch = watch_;
    try {
      for (; held < read_ahead_distance; ++held) {
        // Constructed in place: copying the token the call has just stored
        // would wait on that store.
        // measured: g++ 12 -O3, 100 MB DOT took 1.03x copying instead (0.84-1.14x over 9 paired runs: noise).
        const token& next = *new (&ring_[(first_ + held) % ring_size]) token(tokens_.next_token());
        watch.see(next, node_index_, scope_index_);
      }
    } catch (...) {
      failure_ = std::current_exception();
    }
    held_ = held;
    watch_ = watch;
  }

  dot_tokenizer tokens_;
  const name_index& node_index_;
  const name_index& scope_index_;
  std::array<token, ring_size> ring_{};
  bool reading_ahead_ = false;   // the index is large enough
  std::size_t first_ = 0;        // place in ring_ of the next token to hand out
  std::size_t held_ = 0;         // tokens read and not yet handed out
  std::exception_ptr failure_;   // what the tokenizer threw reading the token after the held ones
  name_watch watch_;             // what the latest token read may be
};

}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_TOKEN_QUEUE_HPP
