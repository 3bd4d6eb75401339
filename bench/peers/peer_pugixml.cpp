// parse_xml_with_pugixml: the XML parsing peer. The options match what the
// GraphML road asks of ostrel's parser: comments dropped, character data
// trimmed (pugixml has no inner white-space condensing), references decoded.
#include <pugixml.hpp>

#include <cstddef>

#include "peer_readers.hpp"

namespace ostrel_bench {

std::size_t parse_xml_with_pugixml(char* buffer, std::size_t size) {
  pugi::xml_document document;
  pugi::xml_parse_result result =
      document.load_buffer_inplace(buffer, size, pugi::parse_default | pugi::parse_trim_pcdata);
  return result ? 1 : 0;
}

}  // namespace ostrel_bench
