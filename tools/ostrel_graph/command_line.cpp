// Parsing the ostrel-graph command line. Options may come before, between or
// after the files; "--" ends the options. Both "--to json" and "--to=json".
#include "command_line.hpp"

#include <cstddef>

namespace ostrel_graph {
namespace {

// Maps the value of --to onto an output kind, comparing exactly and case-sensitively, so "JSON" is
// refused. On false, kind keeps what it held and parse_command_line turns the result into an
// "invalid value" error. There is no word for output_kind::summary: it cannot be asked for by
// name.
bool parse_output_kind(const std::string& word, output_kind& kind) {
  if (word == "json") kind = output_kind::json;
  else if (word == "dot") kind = output_kind::dot;
  else if (word == "graphml") kind = output_kind::graphml;
  else return false;
  return true;
}

// Same contract as parse_output_kind, for --from: false leaves format untouched. An empty value,
// as in "--from=", matches nothing and is refused too.
bool parse_input_format(const std::string& word, input_format& format) {
  if (word == "dot") format = input_format::dot;
  else if (word == "graphml") format = input_format::graphml;
  else return false;
  return true;
}

// Accepts "all" or plain decimal digits and writes index only once the whole word has passed, so a
// failure leaves it alone. Signs, spaces and an empty word are refused; leading zeros are fine,
// "007" being 7.
bool parse_graph_index(const std::string& word, unsigned long long& index) {
  if (word == "all") {
    index = all_graphs;
    return true;
  }
  if (word.empty() || word.size() > 19) return false;  // 19 digits always fit, and all_graphs stays apart
  unsigned long long value = 0;
  // Builds the number from the left: "42" goes 0, 4, then 4 * 10 + 2 = 42. The length check above
  // is what keeps this multiplication from overflowing, so the loop needs no check of its own.
  for (char c : word) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<unsigned long long>(c - '0');
  }
  index = value;
  return true;
}

// Splits "--name=value" into name and value; other words have no inline value.
bool split_inline_value(const std::string& word, std::string& name, std::string& value) {
  // The first '=' splits, so a value may hold more of them: "--output=a=b" gives "--output" and
  // "a=b". Both dashes are required, which leaves a word such as "-x=1" whole. name and value are
  // written only on success.
  const std::size_t equal = word.find('=');
  if (word.compare(0, 2, "--") != 0 || equal == std::string::npos) return false;
  name = word.substr(0, equal);
  value = word.substr(equal + 1);
  return true;
}

}  // namespace

// Walks the words once, left to right, filling the request as it goes; a repeated option
// overwrites its earlier value. The first bad word sets error and returns at once, so the request
// is then only partly filled. Rules that involve several options wait until the loop is done,
// which lets "--links --to json" work as well as the reverse order.
parsed_command_line parse_command_line(const std::vector<std::string>& words) {
  parsed_command_line parsed;
  command_line& request = parsed.request;
  bool options_ended = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string word = words[i];
    // A lone "-" is kept as a file name, standing for standard input. After "--" every word lands
    // here, even "--help". The empty test must come before word[0] is looked at.
    if (options_ended || word == "-" || word.empty() || word[0] != '-') {
      request.files.push_back(word);
      continue;
    }
    if (word == "--") {
      options_ended = true;
      continue;
    }
    if (word == "--help" || word == "-h") {
      request.help = true;
      continue;
    }
    if (word == "--version") {
      request.version = true;
      continue;
    }
    if (word == "--links") {
      request.links = true;
      continue;
    }
    if (word == "--quiet" || word == "-q") {
      request.quiet = true;
      continue;
    }
    if (word == "--no-timing") {
      request.timing = false;
      continue;
    }
    if (word == "--infer-types") {
      request.infer_types = true;
      continue;
    }
    // A bare "-o" is too short to match and goes on to the options that take a separate value;
    // "--output" does not match because its second character is a dash. Everything after the two
    // letters is the path, so "-o=x" writes to "=x".
    if (word.size() > 2 && word.compare(0, 2, "-o") == 0) {  // -oFILE, as getopt takes it
      request.output_path = word.substr(2);
      continue;
    }
    std::string value;
    std::string name;
    if (!split_inline_value(word, name, value)) {
      name = word;
      // Checked before looking for a value, so that a mistyped last word is reported as unknown
      // and not as lacking a value. An option that takes a value has to be listed here as well as
      // in the chain below, or only its "--name=value" form is recognized.
      if (name != "--to" && name != "--from" && name != "--graph" && name != "-o" && name != "--output") {
        parsed.error = "unknown option '" + word + "'";
        return parsed;
      }
      if (i + 1 == words.size()) {
        parsed.error = "option '" + name + "' needs a value";
        return parsed;
      }
      // Steps past the value so the loop does not see it again as a file or option. The word is
      // taken whatever it looks like: "-o --quiet" names a file "--quiet".
      value = words[++i];
    }
    bool valid = true;
    if (name == "--to") valid = parse_output_kind(value, request.output);
    else if (name == "--from") valid = parse_input_format(value, request.from);
    else if (name == "--graph") valid = parse_graph_index(value, request.graph_index);
    else if (name == "-o" || name == "--output") {
      request.output_path = value;
      // Reached with an empty value by "--output=" or by an empty word after -o.
      valid = !value.empty();
    } else {
      // Only words with an inline value get this far unrecognized, among them flags that take
      // none: "--quiet=1" is reported as unknown option '--quiet'.
      parsed.error = "unknown option '" + name + "'";
      return parsed;
    }
    if (!valid) {
      parsed.error = "invalid value '" + value + "' for option '" + name + "'";
      return parsed;
    }
  }
  // Help and version need no files, so they skip the checks below. A bad option anywhere on the
  // line has already returned its error by now.
  if (request.help || request.version) return parsed;
  std::size_t standard_inputs = 0;
  for (const std::string& file : request.files) standard_inputs += file == "-" ? 1 : 0;
  // Only the first rule broken is reported. For example, "- -" with --to json gets the message
  // about standard input, not the one about a single file.
  if (request.files.empty()) parsed.error = "no input file";
  else if (standard_inputs > 1) parsed.error = "standard input (-) given more than once";
  else if (request.output != output_kind::summary && request.files.size() > 1)
    parsed.error = "--to writes one graph: give exactly one input file";
  else if (request.links && request.output != output_kind::json)
    parsed.error = "--links applies only to --to json";
  return parsed;
}

// Returns a string literal with static storage, so the caller must not free it. The text is
// written by hand, apart from the parser: a change to the options or their accepted words above
// has to be repeated here.
const char* usage_text() {
  // A raw string: line breaks and indentation are printed as they stand, and the text starts right
  // after the parenthesis to avoid a blank first line. A closing parenthesis directly followed by
  // a double quote would end it early.
  return R"(Usage: ostrel-graph [OPTION]... FILE...
Read DOT and GraphML files with the ostrel library and summarize them, or
convert one of them.

With no --to, prints for each FILE its format, whether it is directed, its
vertex and edge counts, the attribute names of the graph, the vertices and the
edges, and the time it took to read it.

Options:
  --to json|dot|graphml  write the graph of the one FILE instead of a summary:
                         json is the node-link layout that NetworkX's
                         node_link_graph reads with its defaults
  --links                with --to json, name the edge list "links" (NetworkX
                         before 3.4) instead of "edges"
  -o FILE, -oFILE, --output=FILE
                         write to FILE instead of standard output
  --from dot|graphml     read every FILE as this format; by default the format
                         comes from the extension (.dot, .gv; .graphml, .xml)
                         or, for standard input (-) and other names, from the
                         content
  --graph N|all          the graph to read: N counts from 0 the top-level
                         GraphML graphs, or the DOT graphs written one after
                         another in the file (default 0); all reads every one
                         of them into one graph (vertices of one id are one)
  --infer-types          DOT to GraphML or JSON: an attribute all of whose
                         values are integers (or numbers, or true/false) gets
                         the type int (double, boolean) instead of string
  -q, --quiet            print no warnings
  --no-timing            leave the read-time line out of the summary, so that
                         summaries compare byte for byte
  --help                 print this help and exit
  --version              print the version and exit

The graph takes the directedness of the input. Every attribute of the graph,
of each vertex and of each edge is written in every output format, with its
GraphML type: numbers and booleans in JSON, a "graphml_types" graph attribute
in DOT (read back by this tool and library). Kept: GraphML node and edge ids
(an edge id is the "id" attribute in DOT), yEd labels and geometry (as label,
x, y, width, height and shape_type), the members of yEd groups (read beside
the group node, as NetworkX reads them), DOT ports (GraphML sourceport and
targetport), DOT subgraphs and clusters with their attributes, strict and the
graph name (in GraphML the name is the graph id, and the subgraphs and strict
a "dot_structure" graph attribute, read back by this tool and library).

Whatever an output cannot hold is announced, one warning line per file:
  FILE: warning: dropped 2 subgraphs (1 cluster), strict, graph name "G"
Lost in every output: other GraphML graphs nested inside nodes (with their
nodes and edges), hyperedges, port elements and the markup inside data elements
other than yEd's labels and geometry. Lost in JSON: DOT subgraphs, ports,
strict and the graph name.
Not announced, as no output loses their effect: DOT default statements
(their attributes are on each object) and GraphML key defaults (their values
are on each object). Texts that are not UTF-8 are read as Latin-1 in GraphML
and JSON (all of them when the DOT charset is latin1), and characters XML
cannot hold are written as their pictures (U+2400 and on), with a warning.

Errors are printed as FILE:LINE:COLUMN: message for DOT and FILE:LINE: message
for GraphML where a line is known, else FILE: message, followed by note: or
hint: lines; one error per failing file, and the other files are still read.
Exit status: 0 when every file was read, 1 when some input could not be read,
2 for a bad command line.
)";
}

}  // namespace ostrel_graph
