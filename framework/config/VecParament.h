#pragma once
// A list of numbers that travels as text: "[" values separated by blanks "]".
// It is itself the list, so it passes wherever a std::vector is taken.

#include "framework/config/NumberText.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

template <typename T>
class VecParament : public std::vector<T> {
public:
    VecParament() = default;
    explicit VecParament(const std::string& text) { FromString(text); }
    VecParament(std::initializer_list<T> values) : std::vector<T>(values) {}
    explicit VecParament(const std::vector<T>& values) : std::vector<T>(values) {}

    // Replaces the content. The part between the first "[" and the first "]"
    // is read when both are there in that order; values are separated by
    // commas when there is one, else by blanks; empty pieces are skipped and
    // pieces that are no number give 0. False only for an empty text.
    bool FromString(const std::string& text)
    {
        this->clear();
        if (text.empty())
            return false;
        std::string_view kept = text;
        const size_t open = text.find('['), close = text.find(']');
        if (open != std::string::npos && close != std::string::npos && open < close)
            kept = kept.substr(open + 1, close - open - 1);
        const char separator = kept.find(',') != std::string_view::npos ? ',' : ' ';
        for (;;) {
            const size_t end = kept.find(separator);
            const std::string_view token = kept.substr(0, end);
            if (!isBlank(token))
                this->push_back(static_cast<T>(Tarnel::readRealText(token, 0.0)));
            if (end == std::string_view::npos)
                break;
            kept.remove_prefix(end + 1);
        }
        return true;
    }

    // "[640 480 500.25]": each value with 6 significant digits.
    std::string ToString() const
    {
        std::string text = "[";
        for (size_t i = 0; i < this->size(); ++i) {
            if (i)
                text += ' ';
            text += Tarnel::RealToShortText(static_cast<double>((*this)[i]));
        }
        return text + "]";
    }

private:
    static bool isBlank(std::string_view token)
    {
        for (char c : token)
            if (!Tarnel::isConfigSpace(c))
                return false;
        return true;
    }
};
