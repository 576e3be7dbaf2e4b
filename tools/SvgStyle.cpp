/*
 * Makes the attribute strings and path text that the picture writes. markStyle picks attributes
 * per mark kind, svgNumber formats every number, svgText escapes text, and appendSubpath builds
 * path data from pixel points through svgNumber.
 */
#include "tools/SvgStyle.h"

#include <cmath>
#include <cstdio>

namespace svgstyle {

std::string markStyle(MarkKind kind, bool flag) {
    // The flag chooses the fill only for contours and triangles; points and polylines ignore it.
    const std::string fill = flag ? "#27ae60" : "#e67e22";
    switch (kind) {
        case MarkKind::Point:
            return "fill=\"#c0392b\"";
        case MarkKind::Polyline:
            return "fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"2\" stroke-linejoin=\"round\"";
        case MarkKind::Contour:
            return "fill=\"" + fill +
                   "\" fill-opacity=\"0.75\" fill-rule=\"evenodd\" stroke=\"none\"";
        case MarkKind::Triangle:
            return "fill=\"" + fill +
                   "\" fill-opacity=\"0.75\" stroke=\"#145a32\" stroke-width=\"0.75\" "
                   "stroke-linejoin=\"round\"";
    }
    // Reached only for a MarkKind value outside the four cases, and it yields no attributes.
    return {};
}

}  // namespace svgstyle

std::string svgNumber(double v) {
    char text[32];
    // Rounds to hundredths: 2.006 becomes 200.6, then 201, then 2.01.
    const double rounded = std::round(v * 100) / 100;
    // A small negative such as -0.004 rounds to -0.0, which compares equal to zero; it is replaced
    // so that it prints "0.00", not "-0.00".
    std::snprintf(text, sizeof text, "%.2f", rounded == 0 ? 0.0 : rounded);
    return text;
}

std::string svgText(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // XML allows no control characters; callers pass printable text.
                out += (c >= 0 && c < ' ') ? '?' : c;
        }
    }
    return out;
}

void appendSubpath(std::string& data, const DPath& pixels, bool close) {
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // The space separates this point from earlier data, so several subpaths can share one
        // string.
        if (!data.empty()) data += ' ';
        data += (i == 0 ? "M" : "L") + svgNumber(pixels[i].x) + ' ' + svgNumber(pixels[i].y);
    }
    // "Z" is added only to a nonempty subpath that is to be closed.
    if (close && !pixels.empty()) data += " Z";
}
