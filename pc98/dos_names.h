#ifndef PC98_DOS_NAMES_H_
#define PC98_DOS_NAMES_H_

#include <string>
#include <vector>

namespace pc98 {

// The DOS names of one host folder's entries, `hostNames` in byte order
// (one answer per name, "" for a name left out). The rule depends on
// nothing but the folder's names, so a stored path (A:\LONGNA~1.DAT) names
// the same file in every run while the folder's names stay as they are:
//
// 1. A host name that is 8.3 as it crosses to Shift-JIS keeps that name in
//    upper case; of names that differ only in case, the first keeps it.
// 2. Every other name, in byte order, gets STEM~N.EXT: STEM the first six
//    characters DOS allows from before its last dot (from the whole name
//    when that dot is the first character), cut further as N grows so the
//    name stays within 8; EXT the first three allowed after that dot; N the
//    lowest number whose alias no name before it has taken. A name that
//    would need N past 999999 is left out.
//
// Host names are UTF-8 and DOS names Shift-JIS: a name crosses when it
// converts both ways unchanged, else its bytes are kept as they are (a name
// that is not UTF-8 is taken as Shift-JIS); a UTF-8 name with characters
// Shift-JIS lacks drops them and gets an alias.
std::vector<std::string> DosNamesFor(const std::vector<std::string>& hostNames);

// The host name a new file of DOS name `dos` gets.
std::string DosNameToHost(const std::string& dos);

}  // namespace pc98

#endif  // PC98_DOS_NAMES_H_
