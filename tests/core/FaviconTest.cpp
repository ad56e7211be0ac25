#include "page/Favicon.h"

#include <gtest/gtest.h>

namespace nimb {
namespace {

TEST(FaviconKey, isTheLowerCaseHostWithANamedPort) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"https://News.Example:8443/a?b#c", "news.example:8443"},
        // One key for both web schemes, and a default port written out is still a named port.
        {"https://news.example/x", "news.example"},
        {"http://news.example:80/", "news.example:80"},
        {"http://news.example:0080/", "news.example:80"},
        {"  http://news.example/ \n", "news.example"},
        {"http://user:pw@News.example/", "news.example"},
        {"http://news.example:/", "news.example"},
    };
    for (const auto& [address, key] : cases) {
        EXPECT_EQ(Favicon::key(address), key) << address;
    }
    EXPECT_EQ(Favicon::key(std::nullopt), std::nullopt);
    for (std::string_view none :
         {"ftp://news.example/file", "about:blank", "news.example/path", "http:///nohost", ""}) {
        EXPECT_EQ(Favicon::key(none), std::nullopt) << none;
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

TEST(FaviconPrivateHost, loopbackAndPrivateNetworksAsWritten) {
    for (std::string_view host :
         {"127.0.0.1", "127.255.3.4", "10.1.2.3", "172.16.0.1", "172.31.255.255", "192.168.1.1",
          "169.254.169.254", "0.0.0.0",
          // The other ways of writing an IPv4 address name the same address.
          "127.1", "0x7f.0.0.1", "0177.0.0.1", "2130706433", "0x0A000001", "3232235777", "127.0.0.1.",
          // Names are never resolved; only localhost is this machine by name.
          "localhost", "LocalHost.", "app.localhost",
          // IPv6, bracketed or not.
          "[::1]", "[::]", "[0:0:0:0:0:0:0:1]", "[fc00::1]", "[fdff:ffff::1]", "[fe80::1]", "[febf::1]",
          "[::ffff:127.0.0.1]", "[::ffff:192.168.0.9]", "[fe80::1%25eth0]", "::1"}) {
        EXPECT_TRUE(Favicon::isPrivateHost(host)) << host;
    }
    // Just outside those networks, and names that only look like this machine.
    for (std::string_view host :
         {"172.32.0.1", "172.15.255.255", "192.169.1.1", "8.8.8.8", "128.0.0.1", "134744072",
          "localhost.example", "mylocalhost", "news.example", "127.0.0.1.example", "10.example", "", "[::2]",
          "[fec0::1]", "[2001:db8::1]", "[::ffff:8.8.8.8]"}) {
        EXPECT_FALSE(Favicon::isPrivateHost(host)) << host;
    }
}

TEST(FaviconRefusal, listedHostsOfOtherSitesAndPrivateAddressesAreNotFetched) {
    using Refusal = Favicon::Refusal;
    struct Case {
        std::string_view page;
        std::string_view icon;
        bool blocking;
        std::optional<Refusal> expected;
    };
    const Case cases[] = {
        {"https://news.example/a", "https://cdn.news.example/i.png", true, std::nullopt},
        {"https://news.example/a", "http://doubleclick.net/favicon.ico", true, Refusal::blocklist},
        {"https://news.example/a", "http://stats.g.doubleclick.net/i.ico", true, Refusal::blocklist},
        {"https://news.example/a", "https://DoubleClick.NET./i.ico", true, Refusal::blocklist},
        {"https://news.example/a", "http://doubleclick.net:8080/i.ico", true, Refusal::blocklist},
        {"https://news.example/a", "http://user@doubleclick.net/i.ico", true, Refusal::blocklist},
        // Under a listed path only, as the path rule has it.
        {"https://news.example/a", "https://www.facebook.com/tr/i.ico", true, Refusal::blocklist},
        {"https://news.example/a", "https://www.facebook.com/favicon.ico", true, std::nullopt},
        // Names that merely contain a listed one are not listed.
        {"https://news.example/a", "http://doubleclick.net.example/i.ico", true, std::nullopt},
        {"https://news.example/a", "http://notdoubleclick.net/i.ico", true, std::nullopt},
        {"https://news.example/a", "http://news.example/doubleclick.net/i.ico", true, std::nullopt},
        // A listed site's own icon is first party, from any of its hosts.
        {"https://www.doubleclick.net/", "https://static.doubleclick.net/i.ico", true, std::nullopt},
        {"https://doubleclick.net/", "https://doubleclick.net/favicon.ico", true, std::nullopt},
        // With blocking off the blocklist refuses nothing.
        {"https://news.example/a", "http://doubleclick.net/favicon.ico", false, std::nullopt},
        // Private addresses are refused to public pages whether blocking is on or not.
        {"https://news.example/a", "http://127.0.0.1:8123/x.ico", true, Refusal::privateNetwork},
        {"https://news.example/a", "http://127.0.0.1:8123/x.ico", false, Refusal::privateNetwork},
        {"https://news.example/a", "http://[::1]/x.ico", false, Refusal::privateNetwork},
        {"https://news.example/a", "http://localhost/x.ico", false, Refusal::privateNetwork},
        {"https://news.example/a", "http://192.168.0.1/x.ico", false, Refusal::privateNetwork},
        // A page on a private address may have its icons there.
        {"http://localhost:8000/", "http://127.0.0.1:8000/x.ico", true, std::nullopt},
        {"http://192.168.0.10/", "http://10.0.0.1/x.ico", true, std::nullopt},
        {"http://[fe80::1]/", "http://[fe80::1]/favicon.ico", true, std::nullopt},
    };
    for (const auto& c : cases) {
        auto page = Url::parse(c.page);
        auto icon = Url::parse(c.icon);
        ASSERT_TRUE(page && icon) << c.page << " " << c.icon;
        EXPECT_EQ(Favicon::refusal(*page, *icon, c.blocking), c.expected) << c.page << " " << c.icon;
    }
}

TEST(FaviconScreened, aRefusedDeclaredIconIsNotAskedForAndABlockedOneIsTold) {
    using Screened = Favicon::Screened;
    auto page = Url::parse("https://news.example/a");
    ASSERT_TRUE(page);
    EXPECT_EQ(Favicon::screened(*page, std::nullopt, true), Screened{});
    EXPECT_EQ(Favicon::screened(*page, "https://cdn.news.example/i.png", true),
              (Screened{"https://cdn.news.example/i.png", std::nullopt}));
    EXPECT_EQ(Favicon::screened(*page, " http://doubleclick.net/favicon.ico\n", true),
              (Screened{std::nullopt, "http://doubleclick.net/favicon.ico"}));
    EXPECT_EQ(Favicon::screened(*page, "http://doubleclick.net/favicon.ico", false),
              (Screened{"http://doubleclick.net/favicon.ico", std::nullopt}));
    // Refused for its address, not counted as blocked.
    EXPECT_EQ(Favicon::screened(*page, "http://127.0.0.1:9/x.ico", true), Screened{});
    // What is no icon address at all is the store's to ignore.
    EXPECT_EQ(Favicon::screened(*page, "/static/icon.png", true),
              (Screened{"/static/icon.png", std::nullopt}));
    EXPECT_EQ(Favicon::screened(*page, "", true), (Screened{"", std::nullopt}));
}

} // namespace
} // namespace nimb
