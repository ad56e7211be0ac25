// The host a web address goes to, read as the engine's requests, a page's address and an icon's are
// read alike: a user name, a port or a query never passes for the host.

#include "base/Domain.h"

#include <gtest/gtest.h>

namespace nimb {
namespace {

TEST(Domain, hostOfIsTheHostAnHttpAddressGoesTo) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"https://WWW.Example.COM:8443/path", "www.example.com"},
        {"HTTP://Example.COM", "example.com"},
        {"https://example.com?q=a@b.example", "example.com"},
        {"https://example.com#@evil.example", "example.com"},
        {"https://example.com/@evil.example", "example.com"},
        {"https://example.com./", "example.com."},
        // What stands before an "@" is a user name (and password), never the host.
        {"https://User:Pass@WWW.Example.com:8443/p", "www.example.com"},
        {"https://user@Example.com/", "example.com"},
        {"http://a@b@c.example/", "c.example"},
        {"https://[2001:DB8::1]:8080/", "[2001:db8::1]"},
        {"https://u:p@[::1]/", "[::1]"},
        // Not a web address, or no host.
        {"ws://example.com/", ""},
        {"ftp://files.example.org/pub", ""},
        {"view-source:https://a.example/", ""},
        {"data:text/plain,https://example.com/", ""},
        {"blob:https://example.com/id", ""},
        {"mailto:someone@example.com", ""},
        {"example.com/path", ""},
        {"https:///path", ""},
        {"https://:443/", ""},
        {"https:", ""},
        {"", ""},
    };
    for (const auto& [address, host] : cases)
        EXPECT_EQ(Domain::hostOf(address), host) << address;

    const std::string megabyte(1 << 20, 'a');
    EXPECT_EQ(Domain::hostOf("https://" + megabyte + "/"), megabyte);
}

} // namespace
} // namespace nimb
