// parser_buf: a read-only stream buffer whose get area is exactly a character
// range, so that formatted extraction can read a number straight out of a
// pattern without copying it.
#ifndef OSTREL_LIBS_REGEX_SRC_TRAITS_PARSER_BUF_HPP
#define OSTREL_LIBS_REGEX_SRC_TRAITS_PARSER_BUF_HPP

#include <ios>
#include <streambuf>
#include <string>

namespace ostrel {
namespace re_detail {

template <class CharT, class Traits = std::char_traits<CharT>>
class parser_buf : public std::basic_streambuf<CharT, Traits> {
  using base = std::basic_streambuf<CharT, Traits>;

 public:
  parser_buf(const CharT* first, const CharT* last) {
    // The get area is only read, never written through.
    CharT* begin = const_cast<CharT*>(first);
    base::setg(begin, begin, begin + (last - first));
  }

  // Characters consumed so far.
  std::streamsize consumed() const { return base::gptr() - base::eback(); }

 protected:
  typename base::pos_type seekoff(typename base::off_type offset, std::ios_base::seekdir direction,
                                  std::ios_base::openmode which) override;
  typename base::pos_type seekpos(typename base::pos_type position, std::ios_base::openmode which) override {
    return seekoff(typename base::off_type(position), std::ios_base::beg, which);
  }
};

template <class CharT, class Traits>
typename parser_buf<CharT, Traits>::base::pos_type parser_buf<CharT, Traits>::seekoff(
    typename base::off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) {
  using position = typename base::pos_type;
  if ((which & std::ios_base::out) != 0) return position(typename base::off_type(-1));
  const std::streamsize size = base::egptr() - base::eback();
  std::streamsize target = offset;
  if (direction == std::ios_base::cur) target += base::gptr() - base::eback();
  if (direction == std::ios_base::end) target += size;
  if (target < 0 || target > size) return position(typename base::off_type(-1));
  base::setg(base::eback(), base::eback() + target, base::egptr());
  return position(target);
}

}  // namespace re_detail
}  // namespace ostrel

#endif  // OSTREL_LIBS_REGEX_SRC_TRAITS_PARSER_BUF_HPP
