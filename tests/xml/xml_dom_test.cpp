// Tests of the in-place XML parser: the document it builds in each mode
// (written as a compact dump), reference decoding, the fixed error texts with
// their positions, texts cut off inside a look-ahead, and the depth limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ostrel/property_tree/detail/xml_dom.hpp"

namespace {

namespace dom = ostrel::property_tree::detail::xml_dom;
using dom::dom_node_kind;

// These are constexpr so they can serve as template arguments and case labels. Verbatim has no
// flag set, which lets the other two be joined with | into the fourth mode the tests run.
constexpr int verbatim = 0;
constexpr int comments = dom::make_comment_nodes;
constexpr int condense = dom::condense_text;

// The parser takes its mode as a template argument, so a mode read from a table has to be mapped
// to one of four instantiations. The default branch stands for comments and condense together and
// also takes any value not listed. The text must be writable and end in a NUL, because the parser
// rewrites it in place and is given no length.
void parse(dom::dom_document& document, int mode, char* text) {
  switch (mode) {
    case verbatim:
      return document.parse<verbatim>(text);
    case comments:
      return document.parse<comments>(text);
    case condense:
      return document.parse<condense>(text);
    default:
      return document.parse<comments | condense>(text);
  }
}

// Builds the string from pointer and length, so a NUL decoded from a reference stays visible in
// the dump instead of ending it.
std::string bytes(const char* p, std::uint64_t n) {
  return std::string(p, static_cast<std::size_t>(n));
}

// Declared ahead because dump and dump_node call each other: an element's dump contains its
// children's.
std::string dump(const dom::dom_node& node);

// An element as name[@attr=value ...]{children}, text as "...", CDATA as
// <![...]>, a comment as <!--...-->; values written with their lengths' bytes.
std::string dump_node(const dom::dom_node& c) {
  std::string out;
  switch (c.kind()) {
    case dom_node_kind::element_node:
      out += bytes(c.name(), c.name_length());
      // Attributes are written before the opening brace of the children, and one_element_parse
      // below relies on this order when it cuts a dump down to its start tag.
      for (auto* a = c.first_attribute(); a; a = a->next_attribute())
        out += "[@" + bytes(a->name(), a->name_length()) + "=" + bytes(a->value(), a->value_length()) + "]";
      out += "{" + dump(c) + "}";
      break;
    case dom_node_kind::text_node:
      out += "\"" + bytes(c.value(), c.value_length()) + "\"";
      break;
    case dom_node_kind::cdata_node:
      out += "<![" + bytes(c.value(), c.value_length()) + "]>";
      break;
    case dom_node_kind::comment_node:
      out += "<!--" + bytes(c.value(), c.value_length()) + "-->";
      break;
    default:
      // Any other kind shows up as a question mark, so an unexpected node makes the comparison
      // fail instead of vanishing from the dump.
      out += "?";
      break;
  }
  return out;
}

// The children of `node`, each as dump_node writes it.
std::string dump(const dom::dom_node& node) {
  std::string out;
  for (const dom::dom_node* c = node.first_child(); c; c = c->next_sibling()) {
    // Each dump thus also checks the parent link of every node it visits; for top-level nodes the
    // parent is the document itself.
    EXPECT_EQ(c->parent(), &node);
    out += dump_node(*c);
  }
  return out;
}

// Keeps the buffer and the document together, because names and values of the nodes point into the
// text. The buffer is declared first, so it is filled before parsing and destroyed after the
// document. A parse_error leaves the constructor and fails the test that did not expect it.
struct parsed {
  std::vector<char> text;
  std::unique_ptr<dom::dom_document> document = dom::dom_document::create();
  parsed(const std::string& source, int mode) : text(source.begin(), source.end()) {
    // The terminator is the parser's only sign of the end; with it, an empty source still gives a
    // valid pointer.
    text.push_back(0);
    parse(*document, mode, text.data());
  }
};

struct build_row {
  const char* xml;
  int mode;
  const char* expected;  // the document as dump writes it
};

// The first row shows that an end tag's name is not compared with the start tag's. In the condense
// rows, runs of white space shrink to one space and the ends are trimmed, so " \t one \n\n two
// \r\n" becomes "one two". White space from references is kept at the front and in the middle, as
// in " x" and "x\n\ny", but a decoded space at the end goes, which leaves "x".
const build_row build_rows[] = {
    {"<x><y/></z>", verbatim, "x{y{}}"},
    {"<a/><b/>", verbatim, "a{}b{}"},
    {"", verbatim, ""},
    {"\xEF\xBB\xBF \r\n\t", verbatim, ""},
    {"<a> \t one \n\n two \r\n</a>", condense, "a{\"one two\"}"},
    {"<a> \t one \n\n two \r\n</a>", verbatim, "a{\" \t one \n\n two \r\n\"}"},
    {"<a>\n <b/>\n</a>", verbatim, "a{\"\n \"b{}\"\n\"}"},
    {"<a>\n <b/>\n</a>", condense, "a{b{}}"},
    {"<a>x&#32;</a>", condense, "a{\"x\"}"},
    {"<a>&#32;x</a>", condense, "a{\" x\"}"},
    {"<a>x&#10;&#10;y</a>", condense, "a{\"x\n\ny\"}"},
    {"<a x='say \"<hi>\"' y=\"it's\"z='1'/>", verbatim, "a[@x=say \"<hi>\"][@y=it's][@z=1]{}"},
    {"<a x = ' v\t' x='w'/>", verbatim, "a[@x= v\t][@x=w]{}"},
    {"<a><![CDATA[ <&> ]]></a>", condense, "a{<![ <&> ]>}"},
    {"<![CDATA[top]]>", verbatim, "<![top]>"},
    {"<a><!-- c --><!----></a>", comments, "a{<!-- c --><!---->}"},
    {"<a><!-- c --></a>", verbatim, "a{}"},
    {"<a><!-->--></a>", comments, "a{<!-->-->}"},
    {"<?xml version='1.0'?><?pi stuff?><!DOCTYPE g [<!ENTITY x '>'> ]  ><g/>", verbatim, "g{}"},
    {"<!DOCTYPE g><!other ><g/>", verbatim, "g{}"},
    {"<a>&amp;&apos;&gt;&lt;&quot;&AMP;&bogus;&amp</a>", verbatim, "a{\"&'><\"&AMP;&bogus;&amp\"}"},
    {"<a>&#65;&#x41;&#xE9;&#x20AC;&#x1F600;</a>", verbatim, "a{\"AA\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"}"},
    {"<a v='&lt;&#x41;&'/>", verbatim, "a[@v=<A&]{}"},
    {"<a>x<b/>y</a>", condense, "a{\"x\"b{}\"y\"}"},
    {"<\xC3\xA9 \xC3\xA0='1'/>", verbatim, "\xC3\xA9[@\xC3\xA0=1]{}"},
};

TEST(xml_dom, builds_the_document_in_each_mode) {
  for (const auto& r : build_rows) {
    SCOPED_TRACE(r.xml);
    parsed p(r.xml, r.mode);
    // The document is itself a node, so dump can start from it and writes just its children.
    EXPECT_EQ(dump(*p.document), r.expected);
  }
}

TEST(xml_dom, names_and_values_are_nul_terminated_in_place) {
  // Decoding shortens both values, "n&amp;1" to "n&1" and "a&lt;b" to "a<b", so the terminator
  // must sit behind the shorter result and not where the source value ended.
  parsed p("<node id='n&amp;1'>a&lt;b</node>", condense);
  const dom::dom_node* node = p.document->first_child();
  EXPECT_STREQ(node->name(), "node");
  EXPECT_STREQ(node->first_attribute()->name(), "id");
  EXPECT_STREQ(node->first_attribute()->value(), "n&1");
  EXPECT_STREQ(node->first_child()->value(), "a<b");
  // An element has no text of its own; its value is that of a text child.
  EXPECT_STREQ(node->value(), "a<b");
  // A document without name or value gives empty strings, not null pointers, so callers can read
  // them as C strings.
  EXPECT_STREQ(p.document->name(), "");
  EXPECT_STREQ(p.document->value(), "");
  EXPECT_GE(p.text.size(), 1u);
}

// A zero reference leaves a NUL inside the value; the element keeps the first
// text child whose value does not start with NUL.
TEST(xml_dom, element_value_is_its_first_nonempty_text) {
  parsed p("<a>&#0;<b/>second<c/>third</a>", condense);
  const dom::dom_node* a = p.document->first_child();
  // Compared with its length, since as a C string this one-byte value would look the same as an
  // empty one.
  EXPECT_EQ(bytes(a->first_child()->value(), a->first_child()->value_length()), std::string(1, '\0'));
  EXPECT_STREQ(a->value(), "second");
}

struct error_row {
  const char* xml;
  int mode;
  const char* text;
  std::ptrdiff_t offset;  // of the error position in the buffer
};

// Each row must throw; parsing without an exception is reported as a failure by the line behind
// the parse call.
void expect_errors(const error_row* begin, const error_row* end) {
  for (const error_row* r = begin; r != end; ++r) {
    SCOPED_TRACE(r->xml);
    // The extra one copies the literal's NUL, so the buffer ends exactly at the terminator. It
    // lives outside the try block because the error's position points into it and is read in the
    // handler.
    std::vector<char> text(r->xml, r->xml + std::char_traits<char>::length(r->xml) + 1);
    auto document = dom::dom_document::create();
    try {
      parse(*document, r->mode, text.data());
      ADD_FAILURE() << "no error";
    } catch (const dom::parse_error& e) {
      EXPECT_STREQ(e.what(), r->text);
      EXPECT_EQ(e.position() - text.data(), r->offset);
    }
  }
}

// Offsets count bytes from the start of the text, and an error at the end lies on the NUL: "<a
// x='1>" has eight bytes and reports 8. A bad reference is reported at its ampersand, so
// "<a>ab&#x110000;" gives 5. The long numbers equal 2 to the 64th plus 65: in a 64-bit value they
// would wrap round to 65 and pass as the letter A, so the range has to be checked before overflow.
const error_row error_rows[] = {
    {"x<a/>", verbatim, "expected <", 0},
    {"<a/> x", verbatim, "expected <", 5},
    {"<>", verbatim, "expected element name", 1},
    {"<a x>", verbatim, "expected =", 4},
    {"<a x=1>", verbatim, "expected ' or \"", 5},
    {"<a x='1>", verbatim, "expected ' or \"", 8},
    {"<a", verbatim, "expected >", 2},
    {"<a/x>", verbatim, "expected >", 3},
    {"<a x='1'?>", verbatim, "expected >", 8},
    {"<a>", verbatim, "unexpected end of data", 3},
    {"<a>text", condense, "unexpected end of data", 7},
    {"<a>text", verbatim, "unexpected end of data", 7},
    {"<a></a", verbatim, "expected >", 6},
    {"<a></a x>", verbatim, "expected >", 7},
    {"<a>&#65x;</a>", verbatim, "expected ;", 7},
    {"<a>&#X41;</a>", verbatim, "expected ;", 5},
    {"<a>ab&#x110000;</a>", verbatim, "invalid numeric character entity", 5},
    {"<a>ab&#18446744073709551681;</a>", verbatim, "invalid numeric character entity", 5},
    {"<a>ab&#x10000000000000041;</a>", condense, "invalid numeric character entity", 5},
    {"<a v='&#1114112;'/>", verbatim, "invalid numeric character entity", 6},
    {"<?xml version='1.0'", verbatim, "unexpected end of data", 19},
    {"<?><a/>", verbatim, "unexpected end of data", 7},
    {"<!-- x -", comments, "unexpected end of data", 8},
    {"<!-->", verbatim, "unexpected end of data", 5},
    {"<![CDATA[x]]", verbatim, "unexpected end of data", 12},
    {"<!DOCTYPE g [ <!x> ", verbatim, "unexpected end of data", 19},
    {"<!DOCTYPE g [ ] ", verbatim, "unexpected end of data", 16},
    {"<!other", verbatim, "unexpected end of data", 7},
};

TEST(xml_dom, rejects_bad_text_with_fixed_message_and_position) {
  expect_errors(std::begin(error_rows), std::end(error_rows));
}

// A text cut inside any look-ahead ends in its NUL; the parser must stop
// there. Under AddressSanitizer a read past the end of the exactly sized
// buffer is a report, not a silent success.
// Texts whose every cut ends inside some look-ahead.
const char* const cut_documents[] = {"<a><![CDATA[x]]></a>",
                                     "<a><!-- c --></a>",
                                     "<!DOCTYPE g [ [x] ]><g/>",
                                     "<?xml version='1.0'?><g/>",
                                     "<a>&amp;&apos;&quot;&#x41;&#65;</a>",
                                     "<a v='&lt;&gt;'/>",
                                     "\xEF\xBB\xBF<a/>"};

TEST(xml_dom, text_cut_inside_a_lookahead_never_reads_past_its_end) {
  for (const char* full : cut_documents) {
    const std::string whole = full;
    // Runs from the empty text up to one byte short of the whole, so the complete document is not
    // among the cuts.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
      SCOPED_TRACE(whole.substr(0, cut));
      std::string text = whole.substr(0, cut);
      // Every mode is its own instantiation with its own scanning paths, so each cut goes through
      // all four.
      for (int mode : {verbatim, comments, condense, comments | condense}) {
        std::vector<char> copy(text.c_str(), text.c_str() + cut + 1);  // exactly sized, NUL last
        auto document = dom::dom_document::create();
        // Some cuts are valid documents, the empty one for instance, so a parse without an error
        // is accepted here. When one is thrown, its position may be the NUL at the latest, which
        // is the last byte of the copy.
        try {
          parse(*document, mode, copy.data());
        } catch (const dom::parse_error& e) {
          EXPECT_GE(e.position(), copy.data());
          EXPECT_LT(e.position(), copy.data() + copy.size());
        }
      }
    }
  }
}

// Wraps the innermost text in the given number of elements. Each start tag takes three bytes, so
// the element with i others around it starts at offset 3 * i.
std::string nested(std::size_t depth, const char* innermost) {
  std::string xml;
  for (std::size_t i = 0; i < depth; ++i) xml += "<e>";
  xml += innermost;
  for (std::size_t i = 0; i < depth; ++i) xml += "</e>";
  return xml;
}

TEST(xml_dom, nesting_is_capped_at_the_depth_limit) {
  // The limit counts elements, not text: text inside the deepest permitted element is still
  // accepted.
  const std::size_t limit = dom::max_element_depth;
  {
    parsed p(nested(limit, "x"), condense);
    const dom::dom_node* at = p.document.get();
    // Starting at the document, the first step reaches the outermost element, so after limit steps
    // this is the deepest one.
    for (std::size_t i = 0; i < limit; ++i) at = at->first_child();
    EXPECT_STREQ(at->value(), "x");
  }
  // One level fewer plus the leaf makes exactly the limit. There is nothing to compare; a
  // rejection would throw out of the constructor.
  parsed at_limit(nested(limit - 1, "<leaf/>"), verbatim);
  // Both texts go one element over, the second with an empty-element tag, which must count
  // although it has no content.
  for (const std::string& xml : {nested(limit + 1, ""), nested(limit, "<leaf/>")}) {
    std::vector<char> text(xml.begin(), xml.end());
    text.push_back(0);
    auto document = dom::dom_document::create();
    try {
      document->parse<verbatim>(text.data());
      ADD_FAILURE() << "no error";
    } catch (const dom::parse_error& e) {
      EXPECT_STREQ(e.what(), "element nesting too deep");
      // The permitted start tags fill 3 * limit bytes, so the position is the "<" of the first
      // element beyond the limit.
      EXPECT_EQ(e.position() - text.data(), static_cast<std::ptrdiff_t>(3 * limit));
    }
  }
}

// Enough nodes to fill the inner area and several extra blocks.
TEST(xml_dom, many_nodes_span_arena_blocks) {
  std::string xml = "<g>";
  for (int i = 0; i < 5000; ++i) xml += "<n id='" + std::to_string(i) + "'>t</n>";
  xml += "</g>";
  parsed p(xml, condense);
  int count = 0;
  for (const dom::dom_node* n = p.document->first_child()->first_child(); n; n = n->next_sibling()) {
    // Reading every value back in order shows that moving on to a new block neither damaged
    // earlier nodes nor broke the sibling chain.
    ASSERT_STREQ(n->first_attribute()->value(), std::to_string(count).c_str());
    ++count;
  }
  EXPECT_EQ(count, 5000);
}

// The checking parse and the one-element parse. A checking parse must fail
// exactly where the building parse fails, report the elements the building
// parse makes, and leave every byte of the text as it was.

void check(int mode, char* text, dom::element_observer& observer) {
  // Maps the run-time mode to an instantiation in the same way as parse, so both sides of a
  // comparison run with equal flags.
  switch (mode) {
    case verbatim:
      return dom::check_document<verbatim>(text, observer);
    case comments:
      return dom::check_document<comments>(text, observer);
    case condense:
      return dom::check_document<condense>(text, observer);
    default:
      return dom::check_document<comments | condense>(text, observer);
  }
}

// Elements as "<name@offset-of-its-<" when they start and ">" when they end.
struct element_log final : dom::element_observer {
  explicit element_log(const char* start) : text(start) {}
  // The name has to be taken with its length, because the check writes no terminator behind it.
  // For "<a><b/></a>" the log reads "<a@0 <b@3 > > ".
  void element_started(const char* lt, const char* name, std::size_t name_length) override {
    events += "<" + std::string(name, name_length) + "@" + std::to_string(lt - text) + " ";
  }
  void element_ended() override { events += "> "; }
  const char* text;
  std::string events;
};

// The same log written from a parsed document; an element's name follows its "<".
void log_elements(const dom::dom_node& node, const char* text, std::string& events) {
  // Text, CDATA and comment nodes are skipped, as the observer hears of elements only. The offset
  // is right even after parsing, because names stay where they stood in the source while values
  // may be shortened.
  for (const dom::dom_node* c = node.first_child(); c; c = c->next_sibling()) {
    if (c->kind() != dom_node_kind::element_node) continue;
    events += "<" + bytes(c->name(), c->name_length()) + "@" + std::to_string(c->name() - 1 - text) + " ";
    log_elements(*c, text, events);
    events += "> ";
  }
}

// What a parse of a text gave: its error and where, or its elements.
std::string outcome_of(const std::string& xml, int mode, bool checking) {
  std::vector<char> text(xml.begin(), xml.end());
  text.push_back(0);
  // Taken before either parse so that the check can be compared byte for byte afterwards, also
  // when it ended in an error.
  const std::vector<char> before = text;
  auto document = dom::dom_document::create();
  element_log log(text.data());
  std::string outcome;
  try {
    if (checking)
      check(mode, text.data(), log);
    else
      parse(*document, mode, text.data());
    // Needs a finished document, so it runs only once parsing has succeeded.
    if (!checking) log_elements(*document, text.data(), log.events);
    outcome = log.events;
  } catch (const dom::parse_error& e) {
    // Replaces the events a check had already logged, since a failed building parse has no element
    // list to compare them with.
    outcome = std::string(e.what()) + " at " + std::to_string(e.position() - text.data());
  }
  if (checking) {
    EXPECT_TRUE(text == before) << "the check wrote into the text";
  }
  return outcome;
}

TEST(xml_dom, checking_fails_where_parsing_fails_and_writes_nothing) {
  std::vector<std::pair<std::string, int>> texts;
  for (const auto& r : build_rows) texts.emplace_back(r.xml, r.mode);
  for (const auto& r : error_rows) texts.emplace_back(r.xml, r.mode);
  for (int mode : {verbatim, comments, condense, comments | condense}) {
    texts.emplace_back("<a>ab&#x110000;</a>", mode);  // the error is at the write position
    // The reference &#32; takes five bytes and decodes to one, so the building parse writes at
    // least four bytes behind where it reads. The check must report that same position although it
    // moves nothing.
    texts.emplace_back("<a>x &#32; y\n\n&#x110000;</a>", mode);
    texts.emplace_back("<g><n id='1'><d>t</d></n><n/>text<!-- c --><![CDATA[<x>]]></g><h/>", mode);
  }
  for (const char* full : cut_documents)  // exactly sized buffers: a read past the end is an ASan report
    for (std::size_t cut = 0; cut < std::char_traits<char>::length(full); ++cut)
      for (int mode : {verbatim, comments, condense, comments | condense})
        texts.emplace_back(std::string(full, cut), mode);
  // The leaf is one element too many here, so both parses must give the depth error; the next text
  // stays at the limit and must pass in both.
  texts.emplace_back(nested(dom::max_element_depth, "<leaf/>"), condense);
  texts.emplace_back(nested(dom::max_element_depth, "x"), condense);
  for (const auto& t : texts) {
    SCOPED_TRACE(t.first.substr(0, 80) + " mode " + std::to_string(t.second));
    // Each call works on its own copy of the text, because the building parse changes its buffer.
    EXPECT_EQ(outcome_of(t.first, t.second, true), outcome_of(t.first, t.second, false));
  }
}

// parse_element on any element of a checked text gives what the whole
// document has for that element; one document is reused for every element,
// after elements that filled several arena blocks too.
TEST(xml_dom, one_element_parse_gives_that_element_of_the_whole_document) {
  std::string wide = "<wide>";
  for (int i = 0; i < 2000; ++i) wide += "<n id='" + std::to_string(i) + "'>t</n>";
  wide += "</wide>";
  const std::string texts[] = {
      "<?xml version='1.0'?><graphml a='1'>\n  <key id='k&amp;' for=\"node\"><default> two \n words "
      "</default></key>"
      "<graph e='d'><node id='n1'>x<data key='k'> a &lt; b <![CDATA[ c  d ]]> e </data><!-- c --></node>"
      "<graph><node id='n2'/></graph>tail</graph></graphml>",
      "<a>x<b/>y</a><c v='&#x41;'/>",
      wide + "<after id='x'><y/></after>",
  };
  // Each parse_element must drop what the previous one built, or the dump below would show older
  // nodes as well.
  auto reused = dom::dom_document::create();
  for (const std::string& xml : texts) {
    SCOPED_TRACE(xml.substr(0, 60));
    parsed whole(xml, condense);
    std::vector<const dom::dom_node*> elements;
    // Visits the tree in document order without recursion: down to the first child if there is
    // one, else on to the next sibling of the nearest node that has one. Climbing past the
    // document gives null and ends the loop.
    for (const dom::dom_node* n = whole.document->first_child(); n;) {
      if (n->kind() == dom_node_kind::element_node) elements.push_back(n);
      if (n->first_child()) {
        n = n->first_child();
        continue;
      }
      while (n && !n->next_sibling()) n = n->parent();
      if (n) n = n->next_sibling();
    }
    // Guards against a walk that finds too little and lets the comparisons below pass without
    // testing much.
    ASSERT_GE(elements.size(), 3u);
    for (const dom::dom_node* element : elements) {
      // Names are not moved by parsing, so an offset measured in the rewritten buffer also fits a
      // fresh copy of the source.
      const std::ptrdiff_t offset = element->name() - 1 - whole.text.data();
      SCOPED_TRACE(offset);
      std::string start_tag = dump_node(*element);
      // Cuts at the first brace, which is the one behind the attributes because no attribute value
      // in these texts contains a brace. For the key element this leaves
      // "key[@id=k&][@for=node]{}".
      start_tag = start_tag.substr(0, start_tag.find('{')) + "{}";
      for (bool start_tag_only : {false, true}) {
        // A new copy for each run, since parsing rewrites the text and a second pass would meet
        // decoded references.
        std::vector<char> text(xml.begin(), xml.end());
        text.push_back(0);
        const dom::dom_node& got = reused->parse_element<condense>(text.data() + offset, start_tag_only);
        EXPECT_EQ(dump(*reused), start_tag_only ? start_tag : dump_node(*element));
        EXPECT_EQ(&got, reused->first_child());
        // The buffer continues behind the element, so this checks that parsing stopped at its end
        // and did not take in what follows.
        EXPECT_EQ(got.next_sibling(), nullptr);
      }
    }
  }
}

}  // namespace
