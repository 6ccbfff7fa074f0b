/*
 * Checks that base_url takes the service address from its environment variable when that is set
 * and non-empty, dropping a trailing slash, and otherwise falls back to the built-in default, and
 * that host_of strips scheme, user info, port and path but keeps IPv6 brackets.
 */
#include "fetch/services.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace merovant;

TEST(Services, BaseAddresses)
{
    ::unsetenv("MEROVANT_ZEFIX_URL");
    EXPECT_EQ(services::base_url(services::zefix), "https://www.zefix.admin.ch");
    ::setenv("MEROVANT_ZEFIX_URL", "http://127.0.0.1:8080/", 1);
    EXPECT_EQ(services::base_url(services::zefix), "http://127.0.0.1:8080");
    ::setenv("MEROVANT_ZEFIX_URL", "", 1);
    EXPECT_EQ(services::base_url(services::zefix), "https://www.zefix.admin.ch");
    ::unsetenv("MEROVANT_ZEFIX_URL");
}

TEST(Services, HostNames)
{
    EXPECT_EQ(services::host_of("https://jsearch.p.rapidapi.com"), "jsearch.p.rapidapi.com");
    EXPECT_EQ(services::host_of("http://127.0.0.1:8080"), "127.0.0.1");
    EXPECT_EQ(services::host_of("http://[::1]:8080/x"), "[::1]");
    EXPECT_EQ(services::host_of("https://user@host.ch/pfad"), "host.ch");
}
