#include "core/datetime.h"

#include <algorithm>
#include <cstddef>

namespace korvane {

namespace {

constexpr long long seconds_per_day = 86400;

long long floor_div(long long a, long long b) {
    long long q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

long long floor_mod(long long a, long long b) {
    return a - floor_div(a, b) * b;
}

// Days since 1970-01-01 of a date. The year is counted from March, so that the leap day is
// the last day of its year and every month's first day follows from one linear formula; the
// 400-year era repeats exactly (146097 days). A month outside 1..12 carries into the year,
// a day outside its month carries into the following months.
long long days_from_civil(long long year, long long month, long long day) {
    year += floor_div(month - 1, 12);
    month = floor_mod(month - 1, 12) + 1;
    if (month <= 2) {
        --year;
    }
    long long era = floor_div(year, 400);
    long long year_of_era = year - era * 400;      // 0..399
    long long month_from_march = (month + 9) % 12; // March 0 ... February 11
    long long day_of_year = (153 * month_from_march + 2) / 5 + day - 1;
    long long day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468; // 719468: 0000-03-01 to 1970-01-01
}

struct CivilDate {
    long long year;
    int month, day;
};

// The inverse of days_from_civil.
CivilDate civil_from_days(long long days) {
    days += 719468;
    long long era = floor_div(days, 146097);
    long long day_of_era = days - era * 146097; // 0..146096
    long long year_of_era = (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    long long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    long long month_from_march = (5 * day_of_year + 2) / 153;
    int day = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
    int month = static_cast<int>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
    long long year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

// 1970-01-01 was a Thursday (5).
int weekday_of_days(long long days) {
    return static_cast<int>(floor_mod(days + 4, 7)) + 1;
}

long long seconds_since_epoch(const LocalTime& t) {
    return days_from_civil(t.year, t.month, t.day) * seconds_per_day + t.hour * 3600LL + t.minute * 60LL +
           t.second;
}

LocalTime local_time_from_seconds(long long seconds) {
    long long days = floor_div(seconds, seconds_per_day);
    long long second_of_day = seconds - days * seconds_per_day;
    CivilDate date = civil_from_days(days);
    LocalTime t;
    t.year = static_cast<int>(date.year);
    t.month = date.month;
    t.day = date.day;
    t.hour = static_cast<int>(second_of_day / 3600);
    t.minute = static_cast<int>(second_of_day / 60 % 60);
    t.second = static_cast<int>(second_of_day % 60);
    t.weekday = weekday_of_days(days);
    return t;
}

// Reads the reminder time text front to back.
class DateTimeReader {
  public:
    explicit DateTimeReader(std::string_view text) : text_(text) {}

    bool at_end() const { return pos_ == text_.size(); }

    // Up to max_digits decimal digits; none read as 0.
    int number(int max_digits) {
        int value = 0;
        for (int n = 0; n < max_digits && !at_end() && text_[pos_] >= '0' && text_[pos_] <= '9'; ++n) {
            value = value * 10 + (text_[pos_++] - '0');
        }
        return value;
    }

    // The unit word, one of the separators "-", "/", ".", ":", or (for the day) a blank.
    bool unit(std::string_view word, bool blank_allowed) {
        if (text_.substr(pos_, word.size()) == word) {
            pos_ += word.size();
            return true;
        }
        char c = text_[pos_];
        if (c == '-' || c == '/' || c == '.' || c == ':' || (blank_allowed && c == ' ')) {
            ++pos_;
            return true;
        }
        return false;
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

bool is_leap_year(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && is_leap_year(year) ? 29 : days[month - 1];
}

bool is_valid_date(int year, int month, int day) {
    return year >= 1 && year <= 9999 && day >= 1 && day <= days_in_month(year, month);
}

int weekday_of(int year, int month, int day) {
    return weekday_of_days(days_from_civil(year, month, day));
}

LocalTime add_minutes(const LocalTime& t, long long minutes) {
    const long long earliest = days_from_civil(1, 1, 1) * seconds_per_day;
    const long long latest = days_from_civil(10000, 1, 1) * seconds_per_day - 1;
    // Any move beyond the whole span of years 1..9999 ends at a limit anyway; bounding it
    // first keeps the seconds below overflow.
    const long long span_minutes = (latest - earliest) / 60 + 1;
    minutes = std::clamp(minutes, -2 * span_minutes, 2 * span_minutes);
    long long seconds = seconds_since_epoch(t) + minutes * 60;
    return local_time_from_seconds(std::clamp(seconds, earliest, latest));
}

long long minutes_between(const LocalTime& from, const LocalTime& to) {
    return (seconds_since_epoch(to) - seconds_since_epoch(from)) / 60;
}

std::optional<LocalTime> parse_chinese_date_time(std::string_view gbk_text) {
    struct Field {
        std::string_view unit;
        int max_digits;
    };
    static const Field fields[5] = {{"年", 4}, {"月", 2}, {"日", 2}, {"时", 2}, {"分", 2}};
    const int day_field = 2;

    int values[5] = {0, 0, 0, 0, 0};
    DateTimeReader reader(gbk_text);
    for (int k = 0; k < 5 && !reader.at_end(); ++k) {
        values[k] = reader.number(fields[k].max_digits);
        if (reader.at_end()) {
            break;
        }
        if (!reader.unit(fields[k].unit, k == day_field)) {
            return std::nullopt;
        }
    }
    if (!reader.at_end()) {
        return std::nullopt;
    }

    LocalTime t;
    t.year = values[0];
    t.month = values[1];
    t.day = values[2];
    t.hour = values[3];
    t.minute = values[4];
    if (t.year < 100 || t.year > 9999 || !is_valid_date(t.year, t.month, t.day) || t.hour < 0 ||
        t.hour > 23 || t.minute < 0 || t.minute > 59) {
        return std::nullopt;
    }
    t.weekday = weekday_of(t.year, t.month, t.day);
    return t;
}

} // namespace korvane
