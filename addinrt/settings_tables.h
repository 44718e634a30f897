#ifndef ADDINRT_SETTINGS_TABLES_H_
#define ADDINRT_SETTINGS_TABLES_H_

// The settings tables that only PRMCONV writes, known by their record
// layouts; their fields are the host's and are reached by offset.
namespace addinrt::settings {

// HostBlock2 (844 bytes).
constexpr int kBlock2Words = 1;      // eight I16 at 1, 3, .. 15
constexpr int kBlock2Texts4 = 17;    // four T4 at 17 + 5j
constexpr int kBlock2TextsA = 37;    // seven T20 at 37 + 21j
constexpr int kBlock2TextsB = 184;   // seven T20 at 184 + 21j
constexpr int kBlock2Text331 = 331;  // T255
constexpr int kBlock2Text587 = 587;  // T255
constexpr int Block2Word(int j) { return kBlock2Words + 2 * j; }
constexpr int Block2Text4(int j) { return kBlock2Texts4 + 5 * j; }
constexpr int Block2TextA(int j) { return kBlock2TextsA + 21 * j; }
constexpr int Block2TextB(int j) { return kBlock2TextsB + 21 * j; }

// HostTable8 and HostTable10: count, then 22-byte records (I16, I32, R, R).
constexpr int kTable8Record = 22;
namespace table8 {
constexpr int kWord0 = 0, kLong2 = 2, kReal6 = 6, kReal14 = 14;
}
// HostTable9: count, then 34-byte records (I16, R at 2, 10, 18, 26; the
// reals at 2 and 18 are X values, those at 10 and 26 Y values).
constexpr int kTable9Record = 34;
namespace table9 {
constexpr int kWord0 = 0, kReal2 = 2, kReal10 = 10, kReal18 = 18, kReal26 = 26;
}
// HostTable11: 86-byte records (T79, I16 at 80, 82, 84).
constexpr int kTable11Record = 86;
namespace table11 {
constexpr int kText0 = 0, kWord80 = 80, kWord82 = 82, kWord84 = 84;
}
// HostTable12: six 260-byte records (I16 at 0, 2; T255 at 4).
constexpr int kTable12Record = 260;
namespace table12 {
constexpr int kWord0 = 0, kWord2 = 2, kText4 = 4;
}
// HostTable14: 17-byte records (eight I16, a byte at 16).
constexpr int kTable14Record = 17;
namespace table14 {
constexpr int Word(int j) { return 2 * j; }  // j = 0..7
constexpr int kByte16 = 16;
}  // namespace table14
// HostTable15: 54-byte records (27 I16).
constexpr int kTable15Record = 54;
namespace table15 {
constexpr int Word(int j) { return 2 * j; }  // j = 0..26
}  // namespace table15

}  // namespace addinrt::settings

#endif  // ADDINRT_SETTINGS_TABLES_H_
