// Which forms a change's bytes use (tabs, rep and whether it runs across rows, the
// erases, the scrolls, the motions by kind) and how many bytes go on designating
// the ASCII set where it is already in G0, found by replaying them sequence by
// sequence on the screen they start from. The bench compares the writer's forms
// with the shortest sequence's, to say which the writer leaves out.
#pragma once

#include <map>
#include <string>

#include "console/vt_screen.h"

struct FormUse {
    std::map<std::string, int> uses; // form -> times used
    int redundantDesignation = 0;    // bytes of ESC ( B with ASCII already in G0
};

namespace screen_forms_detail {

inline int firstNumber(const std::string& body, int otherwise) {
    std::size_t i = 0;
    while (i < body.size() && (body[i] == '?' || body[i] == '$')) ++i;
    if (i == body.size() || body[i] < '0' || body[i] > '9') return otherwise;
    return std::stoi(body.substr(i));
}

inline std::string csiForm(const std::string& body, char final, const VtScreen& vt) {
    const int n = firstNumber(body, final == 'm' || final == 'J' || final == 'K' ? 0 : 1);
    switch (final) {
    case 'b':
        return vt.col + n - 1 > vt.cols() ? "rep across rows" : "rep";
    case 'X':
        return "ech";
    case 'K':
        return n == 1 ? "el1" : n == 0 ? "el" : "el2";
    case 'J':
        return n == 0 ? "ed" : "clear (2J)";
    case 'r':
        return "csr";
    case 'S':
    case 'T':
        return "indn, rin";
    case 'L':
    case 'M':
        return "il, dl";
    case 'Z':
        return "cbt";
    case 'G':
        return "hpa";
    case 'd':
        return "vpa";
    case 'A':
    case 'B':
    case 'D':
        return body.empty() ? "cuu1" : "cuu, cud, cub";
    default:
        return "";
    }
}

} // namespace screen_forms_detail

inline FormUse formsOf(VtScreen vt, const std::string& bytes) {
    using namespace screen_forms_detail;
    FormUse use;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const char ch = bytes[i];
        std::size_t end = i + 1;
        std::string form;
        if (ch == '\t') {
            form = "ht";
        } else if (ch == '\x1b' && i + 1 < bytes.size()) {
            const char next = bytes[i + 1];
            if (next == '[') {
                end = i + 2;
                while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7e)) ++end;
                if (end < bytes.size()) {
                    form = csiForm(bytes.substr(i + 2, end - i - 2), bytes[end], vt);
                    ++end;
                }
            } else if (next == '(' && i + 2 < bytes.size()) {
                end = i + 3;
                if (bytes[i + 2] == 'B' && !vt.lineDrawing[0]) use.redundantDesignation += 3;
            } else {
                end = i + 2;
                if (next == 'M' || next == 'D') form = "ind, ri";
            }
        }
        if (!form.empty()) ++use.uses[form];
        vt.feed(std::string_view(bytes).substr(i, end - i));
        i = end;
    }
    return use;
}
