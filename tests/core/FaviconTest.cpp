#include "page/Favicon.h"

#include <gtest/gtest.h>

namespace nimb {
namespace {

TEST(FaviconKey, isTheLowerCaseHostWithANamedPort) {
    const std::pair<std::optional<std::string_view>, std::optional<std::string>> cases[] = {
        {"https://News.Example:8443/a?b#c", "news.example:8443"},
        // One key for both web schemes, and a default port written out is still a named port.
        {"https://news.example/x", "news.example"},
        {"http://news.example:80/", "news.example:80"},
        {"http://news.example:0080/", "news.example:80"},
        {"  http://news.example/ \n", "news.example"},
        {"http://user:pw@News.example/", "news.example"},
        {"http://news.example:/", "news.example"},
        {"ftp://news.example/file", std::nullopt},
        {"about:blank", std::nullopt},
        {"news.example/path", std::nullopt},
        {"http:///nohost", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [address, key] : cases) {
        EXPECT_EQ(Favicon::key(address), key) << (address ? *address : "(none)");
    }
}

std::vector<std::string> texts(const std::vector<Url>& urls) {
    std::vector<std::string> out;
    for (const auto& url : urls)
        out.push_back(url.string());
    return out;
}

TEST(FaviconCandidates, declaredIconFirstThenTheConventionalOne) {
    using List = std::vector<std::string>;
    auto page = Url::parse("https://News.example:8443/articles/1?x=2");
    const std::pair<std::optional<std::string_view>, List> cases[] = {
        {std::nullopt, {"https://News.example:8443/favicon.ico"}},
        {"https://cdn.news.example/icon-192.png",
         {"https://cdn.news.example/icon-192.png", "https://News.example:8443/favicon.ico"}},
        // A declared icon is used only when it is absolute and navigable; the page does not resolve it.
        {"/static/icon.png", {"https://News.example:8443/favicon.ico"}},
        {"data:image/png;base64,AAAA", {"https://News.example:8443/favicon.ico"}},
        {"HTTP://cdn.example/i.ico", {"HTTP://cdn.example/i.ico", "https://News.example:8443/favicon.ico"}},
        {" https://cdn.example/i.ico\n",
         {"https://cdn.example/i.ico", "https://News.example:8443/favicon.ico"}},
        // The same address twice is tried once.
        {"https://News.example:8443/favicon.ico", {"https://News.example:8443/favicon.ico"}},
    };
    for (const auto& [declared, expected] : cases) {
        EXPECT_EQ(texts(Favicon::candidates(page, declared)), expected) << (declared ? *declared : "(none)");
    }
}

TEST(FaviconCandidates, pagesWithoutAWebHostHaveNoConventionalIcon) {
    using List = std::vector<std::string>;
    EXPECT_EQ(texts(Favicon::candidates(std::nullopt, std::nullopt)), List{});
    EXPECT_EQ(texts(Favicon::candidates(Url::parse("about:blank"), std::nullopt)), List{});
    EXPECT_EQ(texts(Favicon::candidates(Url::parse("file:///home/a.html"), std::nullopt)), List{});
    EXPECT_EQ(texts(Favicon::candidates(Url::parse("ftp://files.example/"), "https://files.example/i.png")),
              List{"https://files.example/i.png"});
    // The scheme is lower-cased, the host kept as written, and a bracketed address stays bracketed.
    EXPECT_EQ(texts(Favicon::candidates(Url::parse("HTTP://[::1]:8080/x"), std::nullopt)),
              List{"http://[::1]:8080/favicon.ico"});
    EXPECT_EQ(texts(Favicon::candidates(Url::parse("http://user:secret@news.example/x"), std::nullopt)),
              List{"http://news.example/favicon.ico"});
}

} // namespace
} // namespace nimb
