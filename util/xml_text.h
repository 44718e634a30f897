#ifndef UTIL_XML_TEXT_H_
#define UTIL_XML_TEXT_H_

#include <string>
#include <string_view>

namespace util {

// `text` as XML character data or an attribute value in double quotes:
// & < > " escaped, every other byte as it is.
std::string XmlEscaped(std::string_view text);

}  // namespace util

#endif  // UTIL_XML_TEXT_H_
