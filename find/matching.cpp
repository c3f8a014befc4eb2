#include "find/matching.h"

#include <algorithm>

namespace korvane::find {

namespace {

bool is_lead(unsigned char b) {
    return b >= 0x81 && b <= 0xFE;
}
bool is_trail(unsigned char b) {
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

// Bytes of the character that starts at i: two for a lead byte followed by a trail byte.
std::size_t char_length(std::string_view s, std::size_t i) {
    return is_lead(static_cast<unsigned char>(s[i])) && i + 1 < s.size() &&
                   is_trail(static_cast<unsigned char>(s[i + 1]))
               ? 2
               : 1;
}

char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The bit of a lower-case letter or a digit in MatchKey::letters; 0 for anything else.
std::uint64_t letter_bit(char c) {
    if (c >= 'a' && c <= 'z') {
        return std::uint64_t{1} << (c - 'a');
    }
    if (c >= '0' && c <= '9') {
        return std::uint64_t{1} << (26 + (c - '0'));
    }
    return 0;
}

// The text with the ASCII letters of its single-byte characters in lower case.
std::string lower(std::string_view s) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size();) {
        std::size_t n = char_length(out, i);
        if (n == 1) {
            out[i] = ascii_lower(out[i]);
        }
        i += n;
    }
    return out;
}

bool starts_character(const MatchKey& key, std::size_t offset) {
    if (offset == key.lowered.size()) {
        return true;
    }
    auto it = std::lower_bound(key.chars.begin(), key.chars.end(), offset,
                               [](const KeyChar& c, std::size_t o) { return c.offset < o; });
    return it != key.chars.end() && it->offset == offset;
}

// Where the query lies in the name on whole characters: at_start, inside, or none.
MatchResult piece_match(const MatchKey& key, const std::string& q) {
    for (std::size_t pos = key.lowered.find(q); pos != std::string::npos;
         pos = key.lowered.find(q, pos + 1)) {
        if (starts_character(key, pos) && starts_character(key, pos + q.size())) {
            return pos == 0 ? MatchResult::at_start : MatchResult::inside;
        }
    }
    return MatchResult::none;
}

// The spelling is followed as a set of positions in the query (bit p: the first p letters
// are spelled by the characters so far). One character moves each position p on by the
// length of the query's letters from p that start one of its readings, or by one when it is
// that letter itself; positions it cannot take are dropped, as the run must be consecutive.
std::uint64_t step(const KeyChar& c, std::uint64_t positions, const std::string& q) {
    const std::size_t length = q.size();
    std::uint64_t next = 0;
    for (std::size_t p = 0; (positions >> p) != 0; ++p) {
        if (((positions >> p) & 1) == 0) {
            continue;
        }
        const char letter = q[p];
        if (c.ascii != 0) {
            if (letter == c.ascii) {
                next |= std::uint64_t{1} << (p + 1);
            }
            continue;
        }
        if ((c.initials & letter_bit(letter)) == 0) {
            continue;
        }
        const Syllables syllables = syllables_of(c.readings);
        for (int i = 0; i < syllables.count; ++i) {
            const char* s = syllables.text(i);
            if (s[0] != letter) {
                continue;
            }
            std::size_t k = 1;
            while (p + k < length && s[k] != '\0' && s[k] == q[p + k]) {
                ++k;
            }
            next |= ((std::uint64_t{1} << k) - 1) << (p + 1);
        }
    }
    return next;
}

// Whether a run of consecutive characters spells the query: one beginning with the first
// character only, or one beginning anywhere.
bool spells(const MatchKey& key, const std::string& q, bool from_start) {
    const std::uint64_t done = std::uint64_t{1} << q.size();
    std::uint64_t positions = 0;
    for (std::size_t i = 0; i < key.chars.size(); ++i) {
        if (i == 0 || !from_start) {
            positions |= 1; // a run may begin at this character
        }
        positions = step(key.chars[i], positions, q);
        if ((positions & done) != 0) {
            return true;
        }
        if (positions == 0 && from_start) {
            return false;
        }
    }
    return false;
}

} // namespace

MatchKey make_match_key(std::string_view name) {
    MatchKey key;
    key.lowered = lower(name);
    key.chars.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        KeyChar c;
        c.offset = static_cast<std::uint32_t>(i);
        std::size_t n = char_length(name, i);
        if (n == 2) {
            c.readings =
                readings_of(static_cast<unsigned char>(name[i]), static_cast<unsigned char>(name[i + 1]));
            c.initials = initials_of(c.readings);
            const Syllables syllables = syllables_of(c.readings);
            for (int s = 0; s < syllables.count; ++s) {
                for (const char* p = syllables.text(s); *p != '\0'; ++p) {
                    key.letters |= letter_bit(*p);
                }
            }
        } else if (std::uint64_t bit = letter_bit(key.lowered[i]); bit != 0) {
            c.ascii = key.lowered[i];
            c.initials = static_cast<std::uint32_t>(bit & 0x3FFFFFF); // letters only
            key.letters |= bit;
        }
        key.chars.push_back(c);
        i += n;
    }
    return key;
}

Query make_query(std::string_view search_text) {
    Query query;
    query.lowered = lower(search_text);
    query.spelled = !query.lowered.empty() && query.lowered.size() <= kMaxSpelledLength;
    for (char c : query.lowered) {
        std::uint64_t bit = letter_bit(c);
        query.spelled = query.spelled && bit != 0;
        query.letters |= bit;
    }
    return query;
}

MatchKind match_kind(const MatchKey& key, const Query& query) {
    if (query.lowered.empty()) {
        return MatchKind::none;
    }
    MatchResult piece = piece_match(key, query.lowered);
    if (piece == MatchResult::at_start) {
        return query.lowered.size() == key.lowered.size() ? MatchKind::whole_name : MatchKind::prefix;
    }
    if (!query.spelled || (query.letters & ~key.letters) != 0) {
        return piece == MatchResult::inside ? MatchKind::inside : MatchKind::none;
    }
    if (spells(key, query.lowered, true)) {
        return MatchKind::initials;
    }
    if (piece == MatchResult::inside || spells(key, query.lowered, false)) {
        return MatchKind::inside;
    }
    return MatchKind::none;
}

MatchResult match(const MatchKey& key, const Query& query) {
    switch (match_kind(key, query)) {
    case MatchKind::none:
        return MatchResult::none;
    case MatchKind::inside:
        return MatchResult::inside;
    default:
        return MatchResult::at_start;
    }
}

namespace {

constexpr int kind_count = static_cast<int>(MatchKind::none);

double rank_for_text(const UseRanks& ranks, const FoundItem& f) {
    for (const auto& [item, rank] : ranks.for_text) {
        if (item == f) {
            return rank;
        }
    }
    return 0;
}

// Items of one kind, in the order of the categories: those started come first, by their rank
// for the search text and then their rank; the others keep their places after them.
void order_by_use(std::vector<FoundItem>& found, const UseRanks& ranks) {
    struct Used {
        double for_text;
        double rank;
        int place; // in `found`: equal ranks keep the order of the categories
    };
    std::vector<Used> used;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const FoundItem& f = found[i];
        const double rank =
            (*ranks.items)[static_cast<std::size_t>(f.category)][static_cast<std::size_t>(f.item)];
        if (rank > 0) {
            used.push_back({ranks.for_text.empty() ? 0 : rank_for_text(ranks, f), rank, static_cast<int>(i)});
        }
    }
    if (used.empty()) {
        return;
    }
    std::sort(used.begin(), used.end(), [](const Used& a, const Used& b) {
        if (a.for_text != b.for_text) {
            return a.for_text > b.for_text;
        }
        return a.rank != b.rank ? a.rank > b.rank : a.place < b.place;
    });
    std::vector<FoundItem> ordered;
    ordered.reserve(found.size());
    std::vector<bool> taken(found.size(), false);
    for (const Used& u : used) {
        ordered.push_back(found[static_cast<std::size_t>(u.place)]);
        taken[static_cast<std::size_t>(u.place)] = true;
    }
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (!taken[i]) {
            ordered.push_back(found[i]);
        }
    }
    found = std::move(ordered);
}

bool ranks_fit(const UseRanks& ranks, const std::vector<std::vector<MatchKey>>& categories) {
    if (ranks.items == nullptr || ranks.items->size() != categories.size()) {
        return false;
    }
    for (std::size_t k = 0; k < categories.size(); ++k) {
        if ((*ranks.items)[k].size() != categories[k].size()) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::vector<FoundItem>> find_items(const std::vector<std::vector<MatchKey>>& categories,
                                                 int open_category, const Query& query,
                                                 const UseRanks& ranks) {
    if (query.lowered.empty()) {
        return std::nullopt;
    }
    const int count = static_cast<int>(categories.size());
    const bool open_listed = open_category >= 0 && open_category < count;
    std::vector<FoundItem> kinds[kind_count];
    for (int k = open_listed ? -1 : 0; k < count; ++k) {
        if (k == open_category) {
            continue; // listed first
        }
        const int category = k < 0 ? open_category : k;
        const std::vector<MatchKey>& items = categories[category];
        for (int item = 0; item < static_cast<int>(items.size()); ++item) {
            const MatchKind kind = match_kind(items[item], query);
            if (kind != MatchKind::none) {
                kinds[static_cast<int>(kind)].push_back({category, item});
            }
        }
    }
    // Ranks that do not fit the categories (read at another time) are left out.
    const bool ranked = ranks_fit(ranks, categories);
    std::vector<FoundItem> found;
    for (std::vector<FoundItem>& of_kind : kinds) {
        if (ranked) {
            order_by_use(of_kind, ranks);
        }
        found.insert(found.end(), of_kind.begin(), of_kind.end());
    }
    return found;
}

} // namespace korvane::find
