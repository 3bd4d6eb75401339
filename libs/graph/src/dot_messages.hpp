// Every fixed text of the DOT reader's errors, in one place: the lexical
// errors of the tokenizer, the syntax errors of the parser and the suffixes
// that name the offending byte or token. Private to the library; the texts are
// checked in tests/dot/dot_tokenizer_test.cpp and tests/dot/dot_parser_test.cpp.
#ifndef OSTREL_LIBS_GRAPH_SRC_DOT_MESSAGES_HPP
#define OSTREL_LIBS_GRAPH_SRC_DOT_MESSAGES_HPP

namespace ostrel {
namespace read_graphviz_detail {
namespace messages {

// Lexical errors, each followed by lexical_char_prefix, the byte and
// lexical_char_suffix, or by lexical_at_end.
inline constexpr const char* invalid_character = "Invalid character";
inline constexpr const char* invalid_html_contents = "Invalid contents in HTML string";
inline constexpr const char* unclosed_html_string = "Unclosed HTML string";
inline constexpr const char* quoted_string_after_plus = "Must have quoted string after string concatenation";

inline constexpr const char* lexical_char_prefix = " (char is '";
inline constexpr const char* lexical_char_suffix = "')";
inline constexpr const char* lexical_at_end = " (at end of input)";

// Syntax errors, each followed by syntax_token_prefix, the rendered token and
// syntax_token_suffix.
inline constexpr const char* wanted_graph_keyword = "Wanted \"graph\" or \"digraph\"";
inline constexpr const char* wanted_graph_name = "Wanted a graph name or left brace";
inline constexpr const char* wanted_graph_left_brace = "Wanted a left brace to start the graph";
inline constexpr const char* wanted_end_of_file = "Wanted end of file";
inline constexpr const char* invalid_statement_start = "Invalid start token for statement";
inline constexpr const char* wanted_assigned_value = "Wanted identifier as right side of =";
inline constexpr const char* wanted_attribute_list = "Wanted left bracket to start attribute list";
inline constexpr const char* wanted_attribute_name = "Wanted identifier as name of attribute";
inline constexpr const char* wanted_attribute_value = "Wanted identifier as value of attribute";
inline constexpr const char* arrow_in_undirected = "Using -> in undirected graph";
inline constexpr const char* dashes_in_directed = "Using -- in directed graph";
inline constexpr const char* wanted_edge_end = "Wanted \"subgraph\", \"{\", or identifier to start node or subgraph";
inline constexpr const char* unnamed_subgraph_reference = "Subgraph reference needs a name";
inline constexpr const char* wanted_port_start = "Wanted identifier or left parenthesis as start of port location";
inline constexpr const char* wanted_port_first = "Wanted identifier as first element of port location";
inline constexpr const char* wanted_port_comma = "Wanted comma between parts of port location";
inline constexpr const char* wanted_port_second = "Wanted identifier as second element of port location";
inline constexpr const char* wanted_port_right_paren = "Wanted right parenthesis to close port location";
inline constexpr const char* wanted_port_location = "Wanted identifier as port location";
inline constexpr const char* duplicate_port_location = "Duplicate port location";
inline constexpr const char* wanted_port_angle = "Wanted identifier as port angle";
inline constexpr const char* duplicate_port_angle = "Duplicate port angle";
// A text longer than max_text_size; no position, as no byte of it was read.
inline constexpr const char* text_too_large = "DOT text too large: more than 4294967295 bytes";
// Raised at the brace that would open a body deeper than max_subgraph_nesting.
inline constexpr const char* subgraphs_too_deep = "Subgraphs nested too deeply";

inline constexpr const char* syntax_token_prefix = " (token is \"";
inline constexpr const char* syntax_token_suffix = "\")";

}  // namespace messages
}  // namespace read_graphviz_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_GRAPH_SRC_DOT_MESSAGES_HPP
