/*
 * Decides whether a word is a COBOL keyword or a figurative constant, and of which token kind. Two
 * constant word lists feed a single hash table, built on the first lookup and read-only
 * afterwards. Keys are stored in upper case as two packed integers; a word from the source is
 * folded to upper case before it is compared, while the lookups that take an upper-case word rely
 * on the caller for that. A test on length and first letter turns away many ordinary identifiers
 * before hashing. The lists themselves are also handed out as spans.
 */
#include "lexer/vocabulary.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "lexer/word_set.h"
#include "platform/text.h"

namespace trellan::lexer {

namespace {

using T = TokenType;

// Spellings use hyphens where the kinds use underscores, and the two need not agree otherwise:
// FILE alone gives FILE_SECTION, and EOP shares its kind with END-OF-PAGE. Entries must be upper
// case, start with a letter and have 2 to 15 characters, or the table below can't store or find
// them.
constexpr std::pair<std::string_view, TokenType> kKeywords[] = {
    {"PROGRAM-ID", T::PROGRAM_ID}, {"AUTHOR", T::AUTHOR}, {"DATE-WRITTEN", T::DATE_WRITTEN},
    {"CONFIGURATION", T::CONFIGURATION_SECTION}, {"INPUT-OUTPUT", T::INPUT_OUTPUT_SECTION},
    {"FILE", T::FILE_SECTION}, {"WORKING-STORAGE", T::WORKING_STORAGE_SECTION},
    {"LOCAL-STORAGE", T::LOCAL_STORAGE_SECTION}, {"LINKAGE", T::LINKAGE_SECTION}, {"FD", T::FD},
    {"SD", T::SD}, {"ASSIGN", T::ASSIGN_TO}, {"ORGANIZATION", T::ORGANIZATION}, {"ACCESS", T::ACCESS},
    {"MODE", T::MODE}, {"RECORD", T::RECORD}, {"KEY", T::KEY}, {"ALTERNATE", T::ALTERNATE},
    {"DUPLICATES", T::DUPLICATES}, {"RESERVE", T::RESERVE},
    {"AREA", T::AREA}, {"AREAS", T::AREAS}, {"PADDING", T::PADDING}, {"CHARACTER", T::CHARACTER},
    {"STANDARD-1", T::STANDARD_1}, {"PASSWORD", T::PASSWORD}, {"LOCK", T::LOCK}, {"SHARING", T::SHARING},
    {"WITH", T::WITH}, {"OTHER", T::OTHER},
    {"NO", T::NO}, {"SEQUENTIAL", T::SEQUENTIAL}, {"INDEXED", T::INDEXED}, {"RELATIVE", T::RELATIVE},
    {"LINE", T::LINE}, {"RANDOM", T::RANDOM}, {"DYNAMIC", T::DYNAMIC}, {"OPTIONAL", T::OPTIONAL},
    {"BLOCK", T::BLOCK}, {"CONTAINS", T::CONTAINS},
    {"RECORDS", T::RECORDS}, {"CHARACTERS", T::CHARACTERS}, {"LABEL", T::LABEL}, {"STANDARD", T::STANDARD},
    {"OMITTED", T::OMITTED}, {"DATA", T::DATA}, {"LINAGE", T::LINAGE}, {"LINES", T::LINES},
    {"FOOTING", T::FOOTING}, {"AT", T::AT},
    {"TOP", T::TOP}, {"BOTTOM", T::BOTTOM}, {"CODE-SET", T::CODE_SET}, {"RECORDING", T::RECORDING},
    {"EXTERNAL", T::EXTERNAL}, {"GLOBAL", T::GLOBAL}, {"IS", T::IS}, {"ARE", T::ARE}, {"IN", T::IN},
    {"OF", T::OF},
    {"DEPENDING", T::DEPENDING}, {"PIC", T::PIC}, {"PICTURE", T::PICTURE}, {"USAGE", T::USAGE},
    {"VALUE", T::VALUE}, {"OCCURS", T::OCCURS}, {"REDEFINES", T::REDEFINES}, {"SYNC", T::SYNC},
    {"SYNCHRONIZED", T::SYNCHRONIZED}, {"COMP", T::COMP},
    {"COMP-1", T::COMP_1}, {"COMP-2", T::COMP_2}, {"COMP-3", T::COMP_3}, {"COMP-4", T::COMP_4},
    {"COMP-5", T::COMP_5}, {"COMPUTATIONAL", T::COMPUTATIONAL}, {"DISPLAY", T::DISPLAY}, {"MOVE", T::MOVE},
    {"ADD", T::ADD}, {"SUBTRACT", T::SUBTRACT},
    {"MULTIPLY", T::MULTIPLY}, {"DIVIDE", T::DIVIDE}, {"COMPUTE", T::COMPUTE}, {"PERFORM", T::PERFORM},
    {"IF", T::IF}, {"THEN", T::THEN}, {"ELSE", T::ELSE}, {"END-IF", T::END_IF}, {"EVALUATE", T::EVALUATE},
    {"WHEN", T::WHEN},
    {"END-EVALUATE", T::END_EVALUATE}, {"CALL", T::CALL}, {"RETURN", T::RETURN}, {"GO", T::GO},
    {"GOTO", T::GOTO}, {"STOP", T::STOP}, {"EXIT", T::EXIT}, {"CONTINUE", T::CONTINUE}, {"ALTER", T::ALTER},
    {"CANCEL", T::CANCEL},
    {"CHAIN", T::CHAIN}, {"COMMIT", T::COMMIT}, {"DELETE", T::DELETE}, {"DISABLE", T::DISABLE},
    {"DISPLAY-1", T::DISPLAY_1}, {"EJECT", T::EJECT}, {"ENABLE", T::ENABLE}, {"END-INVOKE", T::END_INVOKE},
    {"END-PERFORM", T::END_PERFORM}, {"ENTER", T::ENTER},
    {"ENTRY", T::ENTRY}, {"EXAMINE", T::EXAMINE}, {"EXECUTE", T::EXECUTE}, {"EXHIBIT", T::EXHIBIT},
    {"GENERATE", T::GENERATE}, {"GOBACK", T::GOBACK}, {"INITIALIZE", T::INITIALIZE},
    {"INITIATE", T::INITIATE}, {"INSPECT", T::INSPECT}, {"INVOKE", T::INVOKE},
    {"MERGE", T::MERGE}, {"NEXT", T::NEXT}, {"NOTE", T::NOTE}, {"ON", T::ON}, {"READY", T::READY},
    {"RECEIVE", T::RECEIVE}, {"RECOVER", T::RECOVER}, {"RELEASE", T::RELEASE}, {"RESET", T::RESET},
    {"REWRITE", T::REWRITE},
    {"ROLLBACK", T::ROLLBACK}, {"SEARCH", T::SEARCH}, {"SEND", T::SEND}, {"SERVICE", T::SERVICE},
    {"SET", T::SET}, {"SORT", T::SORT}, {"START", T::START}, {"STRING", T::STRING},
    {"SUPPRESS", T::SUPPRESS}, {"TERMINATE", T::TERMINATE},
    {"TRANSFORM", T::TRANSFORM}, {"UNLOCK", T::UNLOCK}, {"UNSTRING", T::UNSTRING}, {"USE", T::USE},
    {"SELECT", T::SELECT}, {"READ", T::READ}, {"WRITE", T::WRITE}, {"OPEN", T::OPEN}, {"CLOSE", T::CLOSE},
    {"ACCEPT", T::ACCEPT},
    {"INVALID", T::INVALID}, {"END-OF-PAGE", T::END_OF_PAGE}, {"EOP", T::END_OF_PAGE},
    {"REWIND", T::NO_REWIND}, {"REEL", T::REEL}, {"UNIT", T::UNIT}, {"ADVANCING", T::ADVANCING},
    {"POSITION", T::POSITION}, {"TIMES", T::TIMES}, {"UNTIL", T::UNTIL},
    {"VARYING", T::VARYING}, {"FROM", T::FROM}, {"TO", T::TO}, {"BY", T::BY}, {"AFTER", T::AFTER},
    {"BEFORE", T::BEFORE}, {"TEST", T::TEST}, {"INTO", T::INTO}, {"USING", T::USING}, {"EQUAL", T::EQUAL},
    {"NOT", T::NOT}, {"AND", T::AND}, {"OR", T::OR}, {"GREATER", T::GREATER}, {"LESS", T::LESS},
    {"THAN", T::THAN}, {"EXEC", T::EXEC}, {"SQL", T::SQL}, {"CICS", T::CICS}, {"END-EXEC", T::END_EXEC},
    {"INCLUDE", T::INCLUDE}, {"COPY", T::COPY}, {"REPLACING", T::REPLACING},
};
// Adding or removing a keyword means changing this count as well.
static_assert(std::size(kKeywords) == 183);

// These words all get the one kind FIGURATIVE_CONSTANT, so the caller needs the text to tell them
// apart. ALL belongs here, which is why it isn't among the keywords.
constexpr std::string_view kFigurative[] = {
    "ZERO",       "ZEROS",     "ZEROES",     "SPACE", "SPACES", "HIGH-VALUE", "HIGH-VALUES",
    "LOW-VALUE",  "LOW-VALUES", "QUOTE",     "QUOTES", "ALL",   "NULL",       "NULLS",
};

constexpr std::pair<char, TokenType> kSingleChars[] = {
    {'.', T::PERIOD}, {',', T::COMMA},      {';', T::SEMICOLON},   {':', T::COLON},     {'(', T::LEFT_PAREN},
    {')', T::RIGHT_PAREN}, {'+', T::PLUS},  {'-', T::MINUS},       {'*', T::MULTIPLY_OP}, {'/', T::DIVIDE_OP},
    {'=', T::ASSIGN}, {'$', T::CURRENCY},   {'>', T::GREATER},     {'<', T::LESS},
};

// The longest key of either table ("WORKING-STORAGE").
constexpr std::size_t kMaxKeyLength = 15;

// A word of up to 16 bytes packed into two integers (zero padded), so that
// a lookup compares two integers instead of two strings.
struct PackedKey {
    std::uint64_t lo = 0, hi = 0;
    bool operator==(const PackedKey&) const = default;
};

// Requires n to be at most 16, the size of the buffer. The zero padding keeps a short key distinct
// from a longer one that begins with it, such as IN and INTO. The integers depend on the machine's
// byte order, which does no harm as long as stored and sought keys are laid out alike.
inline PackedKey pack(const char* p, std::size_t n) {
    char buf[16] = {};
    std::memcpy(buf, p, n);
    PackedKey k;
    std::memcpy(&k.lo, buf, 8);
    std::memcpy(&k.hi, buf + 8, 8);
    return k;
}

// One open-addressing table over both word lists, built on first use.
class WordTable {
public:
    WordTable() {
        // Keywords go in first, so a word present in both lists would resolve to its keyword kind.
        for (const auto& [key, kind] : kKeywords) insert(key, kind);
        for (std::string_view key : kFigurative) insert(key, TokenType::FIGURATIVE_CONSTANT);
    }

    std::optional<TokenType> find(std::string_view key) const {
        // No key has a single letter, and the upper limit also keeps pack within its buffer.
        if (key.size() < 2 || key.size() > kMaxKeyLength) return std::nullopt;
        return find(pack(key.data(), key.size()));
    }

    // False when no key has this length and first letter (upper case).
    bool may_hold(std::size_t length, char first) const {
        // Characters below 'A' wrap round to a large unsigned number, so the one test f < 26
        // rejects them along with those above 'Z'. For a digit 5, 53 - 65 wraps and fails.
        const unsigned f = static_cast<unsigned char>(first) - 'A';
        // The length is tested first because it indexes the array. With length 15 only bit 22 is
        // set, for the W of WORKING-STORAGE. A true result means only that a lookup is worthwhile.
        return length <= kMaxKeyLength && f < 26 && ((first_letters_[length] >> f) & 1U);
    }

    std::optional<TokenType> find(const PackedKey& k) const {
        std::size_t i = hash(k) & kMask;
        // Linear probing: a key sits at its hash slot or in the unbroken run after it, so the
        // first free slot proves it absent. The loop ends because 197 words leave most of the 1024
        // slots free.
        while (slots_[i].kind != TokenType::TOKEN_KIND_NONE_) {
            if (slots_[i].key == k) return slots_[i].kind;
            i = (i + 1) & kMask;
        }
        return std::nullopt;
    }

private:
    // Must stay a power of two, since kMask replaces the modulo, and well above the number of
    // words to keep probe runs short.
    static constexpr std::size_t kSize = 1024;
    static constexpr std::size_t kMask = kSize - 1;
    struct Slot {
        PackedKey key;
        TokenType kind = TokenType::TOKEN_KIND_NONE_;
    };

    static std::size_t hash(const PackedKey& k) {
        // Multiplication carries low bits upwards, so the result is taken from higher bits, where
        // more of the key has been mixed in. After masking, bits 40 to 49 choose the slot.
        const std::uint64_t h = (k.lo * 0x9E3779B97F4A7C15ULL) ^ (k.hi * 0xC2B2AE3D27D4EB4FULL);
        return static_cast<std::size_t>(h >> 40);
    }

    void insert(std::string_view key, TokenType kind) {
        // Records the length and first letter for may_hold; without this bit classify_ascii_word
        // would reject the word before looking it up.
        first_letters_[key.size()] |= 1U << (key[0] - 'A');
        const PackedKey k = pack(key.data(), key.size());
        std::size_t i = hash(k) & kMask;
        while (slots_[i].kind != TokenType::TOKEN_KIND_NONE_) i = (i + 1) & kMask;
        // Equal keys aren't detected: a second copy would land in a later slot and find would keep
        // returning the first.
        slots_[i] = {k, kind};
    }

    std::array<Slot, kSize> slots_{};
    std::array<std::uint32_t, kMaxKeyLength + 1> first_letters_{};
};

const WordTable& word_table() {
    // A function-local static is initialized once, even when several threads make the first call
    // together.
    static const WordTable table;
    return table;
}

}  // namespace

std::span<const std::pair<std::string_view, TokenType>> keyword_entries() { return kKeywords; }
std::span<const std::string_view> figurative_constants() { return kFigurative; }
std::span<const std::pair<char, TokenType>> single_char_entries() { return kSingleChars; }

std::optional<TokenType> keyword_kind(std::string_view upper_word) {
    auto k = word_table().find(upper_word);
    // The shared table knows figurative constants too, but they don't count as keywords here: ZERO
    // gives no kind, while is_figurative_upper accepts it.
    if (k && *k == TokenType::FIGURATIVE_CONSTANT) return std::nullopt;
    return k;
}

bool is_figurative_upper(std::string_view upper_word) {
    auto k = word_table().find(upper_word);
    return k && *k == TokenType::FIGURATIVE_CONSTANT;
}

// Accepts either letter case and, unlike keyword_kind, also reports FIGURATIVE_CONSTANT. The word
// must be pure ASCII; classify_word checks that first.
std::optional<TokenType> classify_ascii_word(std::string_view word) {
    const std::size_t n = word.size();
    if (n < 2) return std::nullopt;
    const WordTable& table = word_table();
    // Besides saving work, this limits n to 15 before the word is loaded into 16 bytes.
    if (!table.may_hold(n, platform::ascii_upper(word[0]))) return std::nullopt;
    PackedKey k;
    packed::load16(word.data(), n, k.lo, k.hi);
    // Folding works on the packed integers, so move is compared as MOVE without building an
    // upper-case string. The outcome must match what pack yields for the stored key.
    k.lo = packed::fold8(k.lo);
    k.hi = packed::fold8(k.hi);
    return table.find(k);
}

std::optional<TokenType> classify_word(std::string_view word) {
    bool ascii = true;
    for (char c : word) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) return classify_ascii_word(word);
    // Full case mapping can turn non-ASCII letters into ASCII ones.
    const std::string up = platform::upper(word);
    // The mapping can change the length as well, as when a sharp s becomes SS, so the length
    // limits are applied to the mapped word.
    return word_table().find(up);
}

}  // namespace trellan::lexer
