// The Store contract, run on both stores: every case below runs once on a
// SQLite file and once on a real PostgreSQL server (PgCluster.h). Where a
// case needs two service instances it opens two stores on one database.
#include "PgCluster.h"
#include "ServerFixture.h"

#include "server/PgStore.h"
#include "server/Store.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace dlstest {
namespace {

enum class Kind { Sqlite, Postgres };

// Fixture for one store instance on a database of its own. SetUp picks the database by the
// parameter and opens the first instance; a case that needs a second one calls Open again, which
// reuses the same database_.
class StoreContract : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override {
        if (GetParam() == Kind::Postgres) {
            auto& pg = PgCluster::Shared();
            // Without a PostgreSQL server the case is skipped, not failed. The macro returns from
            // SetUp at once, so store stays null, and GoogleTest does not run the test body.
            if (!pg.Available()) GTEST_SKIP() << pg.Why();
            database_ = pg.NewDatabase();
        } else {
            database_ = dir_.File("backend.sqlite3");
        }
        store = Open();
    }

    // Another instance on the same database. The SQLite one checks for
    // foreign writes on every read, as two instances on one file must.
    std::unique_ptr<dls::Store> Open() {
        dls::SqliteOptions sqlite;
        // Zero means that no read may rely on an earlier check. With a longer interval, a case
        // with two instances could read values from before the other's write.
        sqlite.foreignWriteCheck = std::chrono::milliseconds(0);
        return dls::OpenStore(database_, sqlite, 8);
    }

    // Logs in and creates the account if needed, then returns its internal id. Player ids follow
    // the order of calls: the first call offers "P1", the second "P2", and the cases below compare
    // against these names. The counter also rises when the custom id already exists, though the
    // account then keeps its first player id.
    std::int64_t Player(const std::string& customId, dls::Store* on = nullptr) {
        const auto login = (on ? on : store.get())
                               ->LoginCustomId(customId, true, Numbered("P", ++players_), dls::TokenHash(customId),
                                               kStartMs);
        return login->account;
    }

    // Members are destroyed in reverse order, so the store is closed before the directory with its
    // file goes away. Keep store declared last.
    TempDir dir_;
    std::string database_;
    int players_ = 0;
    std::unique_ptr<dls::Store> store;
};

TEST_P(StoreContract, LoginCreatesOnceAndKeepsTheNewestTickets) {
    const auto first = store->LoginCustomId("IDA", true, "00000000000000A1", "h0", kStartMs);
    ASSERT_TRUE(first && first->newlyCreated);
    EXPECT_FALSE(store->LoginCustomId("IDB", false, "00000000000000B1", "x", kStartMs)) << "no account, no create";
    // With the first login this makes kTicketsPerSubject + 2 logins, "h0" up to "h9" for a limit
    // of 8. All carry the same time, so the store has to drop the oldest by order of issue, not by
    // timestamp.
    for (int i = 1; i < dls::kTicketsPerSubject + 2; ++i) {
        // The player id passed in is only a proposal for a new account. Here the account exists,
        // so "...A2" is ignored and "...A1" stays.
        const auto again = store->LoginCustomId("IDA", true, "00000000000000A2", Numbered("h", i), kStartMs);
        ASSERT_TRUE(again);
        EXPECT_FALSE(again->newlyCreated);
        EXPECT_EQ(again->playerId, "00000000000000A1");
    }
    // Ten logins in one millisecond: the two oldest tickets are gone, exactly.
    EXPECT_FALSE(store->FindTicket(dls::TicketKind::Session, "h0"));
    EXPECT_FALSE(store->FindTicket(dls::TicketKind::Session, "h1"));
    for (int i = 2; i < dls::kTicketsPerSubject + 2; ++i)
        EXPECT_TRUE(store->FindTicket(dls::TicketKind::Session, Numbered("h", i))) << i;
    EXPECT_FALSE(store->FindTicket(dls::TicketKind::Platform, "h5")) << "kinds are apart";
    store->DeleteTicket("h5");
    // Sets up the idle sweep on the next line: "h6" was used at +5000 and survives a cutoff of +1,
    // while "h7" was last used at +0 and is removed. "h5" is already deleted by name.
    store->TouchTicket("h6", kStartMs + 5000);
    store->DeleteTicketsIdleBefore(kStartMs + 1);
    // Deletions may be queued (SQLite); closing finishes them.
    store->Close();
    store = Open();
    EXPECT_FALSE(store->FindTicket(dls::TicketKind::Session, "h5"));
    EXPECT_FALSE(store->FindTicket(dls::TicketKind::Session, "h7"));
    const auto kept = store->FindTicket(dls::TicketKind::Session, "h6");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->lastUsedMs, kStartMs + 5000);
    EXPECT_EQ(kept->subject, first->account);

    store->SetBan(first->account, true, kStartMs + 9);
    store->SetScoreAdd(first->account, -7, kStartMs + 9);
    store->SetDisplayName(first->account, "Aster");
    const auto account = store->FindAccountByAnyId("IDA");
    ASSERT_TRUE(account);
    EXPECT_TRUE(account->banned);
    EXPECT_EQ(account->scoreAdd, -7);
    EXPECT_EQ(account->displayName, "Aster");
    // The same account is found by its custom id above and by its player id here.
    EXPECT_EQ(store->FindAccountByAnyId("00000000000000A1")->id, account->id);
    // One account only: the refused login of "IDB" left nothing behind.
    EXPECT_EQ(store->ListAccounts(10).size(), 1u);
}

TEST_P(StoreContract, StatisticsKeepTheBestAndRankEarlierPostsFirst) {
    // The three become P1, P2 and P3 in this order only because each declarator is a full
    // expression, evaluated from left to right.
    const auto a = Player("IDA"), b = Player("IDB"), c = Player("IDC");
    EXPECT_EQ(store->PostStatistics(a, {{"S", 50}}, kStartMs)[0].value, 50);
    // The reply carries the value that is stored after the post, not the one that was sent.
    EXPECT_EQ(store->PostStatistics(a, {{"S", 20}}, kStartMs)[0].value, 50) << "never goes down";
    store->PostStatistics(b, {{"S", 70}}, kStartMs);
    // Both posts of 50 carry the same time, so the tie has to be settled by the order in which
    // they reached the store.
    store->PostStatistics(c, {{"S", 50}}, kStartMs); // ties with a, posted later
    const auto top = store->Leaderboard("S", 0, 10);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].playerId, "P2");
    EXPECT_EQ(top[1].playerId, "P1");
    EXPECT_EQ(top[2].playerId, "P3");
    // Positions start at 0 and ties do not share one: P1 and P3 both have 50 but stand at 1 and 2.
    EXPECT_EQ(top[2].position, 2);
    // The second argument is the first position to return. Starting at 2 on a board of three
    // leaves one row, however large the limit is.
    EXPECT_EQ(store->Leaderboard("S", 2, 10).size(), 1u);
    EXPECT_TRUE(store->LeaderboardAround("S", a, 5).size() == 3u);
    EXPECT_TRUE(store->LeaderboardAround("Other", a, 5).empty());
}

// Positions from the bucket counts agree with the full ordering, for values
// spread over every bucket level, negative ones and ties included.
TEST_P(StoreContract, PositionsAroundAPlayerAreExact) {
    std::vector<dls::BulkPlayer> bulk;
    // A fixed seed gives the same values on each run, so a failure can be repeated. The arithmetic
    // is unsigned and wraps without undefined behaviour.
    std::uint32_t x = 12345;
    for (int i = 0; i < 300; ++i) {
        x = x * 1103515245u + 12345u;
        // Three ranges taken in turn, 100 players each: up to 16777215, from -500 to 499, and from
        // 0 to 6. The last one puts 100 players on seven values, which guarantees many ties.
        const int spread[] = {static_cast<int>(x >> 8), static_cast<int>(x % 1000) - 500, static_cast<int>(x % 7)};
        bulk.push_back({Numbered("BULK", i), Numbered("B", i), "", spread[i % 3]});
    }
    store->BulkLoad("S", bulk, kStartMs);
    const auto me = Player("IDME");
    store->PostStatistics(me, {{"S", 3}}, kStartMs); // one of many 3s, the latest
    // Raising the value from 3 to 250 moves the player between buckets. If the old bucket kept its
    // count, the positions computed below would no longer match the full board.
    store->PostStatistics(me, {{"S", 250}}, kStartMs);
    // The limit exceeds the 301 players, so this is the whole order and serves as the reference
    // for the window below.
    const auto all = store->Leaderboard("S", 0, 1000);
    ASSERT_EQ(all.size(), 301u);
    const auto mine = std::find_if(all.begin(), all.end(), [](const auto& e) { return e.playerId == "P1"; });
    ASSERT_NE(mine, all.end());
    const auto around = store->LeaderboardAround("S", me, 9);
    ASSERT_EQ(around.size(), 9u);
    for (const auto& e : around) {
        // Guards the indexing on the next lines against a position past the end.
        ASSERT_LT(static_cast<std::size_t>(e.position), all.size());
        EXPECT_EQ(e.playerId, all[static_cast<std::size_t>(e.position)].playerId) << e.position;
        EXPECT_EQ(e.value, all[static_cast<std::size_t>(e.position)].value);
    }
    // A window of 9 has four rows on either side of the player, which puts the player at index 4
    // as long as neither end of the board is closer than that.
    EXPECT_EQ(around[4].position, mine->position) << "the player in the middle";
    // At the top end the window shifts down instead of shrinking.
    const auto topAround = store->LeaderboardAround("S", store->FindAccountByAnyId("BULK0")->id, 301);
    // The window is as large as the board, so wherever BULK0 ranks, the only window that fits
    // starts at position 0.
    EXPECT_EQ(topAround.size(), 301u);
    EXPECT_EQ(topAround.front().position, 0);
}

TEST_P(StoreContract, SavedGameConflictRule) {
    ASSERT_TRUE(store->CreatePlatformAccount("phone", dls::PasswordHash{"aa", "bb", 1}, kStartMs));
    EXPECT_FALSE(store->CreatePlatformAccount("phone", dls::PasswordHash{"aa", "bb", 1}, kStartMs));
    const auto id = store->FindPlatformAccount("phone")->id;
    // One commit and its expected result: base is the version the incoming save was built on,
    // played its play time, versionAfter the version stored afterwards.
    struct Case {
        std::int64_t base, played;
        dls::CommitOutcome outcome;
        std::int64_t versionAfter;
    };
    // The rows run in order on one slot, and each builds on the state left by the one before. In
    // the second, 50 beats a stored 100 because the base matches. In the third, base 1 is behind
    // version 2, so play time decides and 60 beats 50. In the fourth, 60 against 60 is no gain, so
    // the stored save stays and the version does not rise. Reordering the rows changes the
    // outcomes.
    const Case cases[] = {
        {0, 100, dls::CommitOutcome::Accepted, 1},     // nothing stored
        {1, 50, dls::CommitOutcome::Accepted, 2},      // based on the stored version
        {1, 60, dls::CommitOutcome::KeptIncoming, 3},  // apart, played longer
        {1, 60, dls::CommitOutcome::KeptStored, 3},    // apart, played as long
        {9, 999, dls::CommitOutcome::BaseAhead, 3},    // never handed out
    };
    for (const auto& c : cases) {
        // The last data byte comes from the play time, so the stored data shows which save was
        // kept. 999 is cut to 231, still different from the 60 that must survive it.
        const auto r = store->CommitSavedGame(id, "slot", {{1, 2, std::uint8_t(c.played)}, c.played, "d", c.base},
                                              kStartMs + c.played);
        EXPECT_EQ(r.outcome, c.outcome) << c.base << "/" << c.played;
        EXPECT_EQ(r.kept.version, c.versionAfter);
        const auto stored = store->GetSavedGame(id, "slot");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->version, c.versionAfter);
        // Whatever the outcome, the reply's kept save is the one that is now in the store.
        EXPECT_EQ(stored->data, r.kept.data);
    }
    EXPECT_FALSE(store->GetSavedGame(id, "other"));
    EXPECT_EQ(store->ReportAchievement(id, "a", 40, kStartMs), 40);
    EXPECT_EQ(store->ReportAchievement(id, "a", 10, kStartMs), 40) << "keeps the maximum";
}

TEST_P(StoreContract, UserDataOverTheKeyLimitWritesNothing) {
    const auto a = Player("IDA");
    // The last argument is the most keys a player may hold. Two are written here, which leaves
    // room for one more.
    ASSERT_TRUE(store->SetUserData(a, {{"k1", "v1"}, {"k2", "v2"}}, kStartMs, 3));
    // "k1" exists already, so the write would end with four keys against a limit of three. It is
    // refused as a whole, and the change to "k1", which alone would fit, must not be applied
    // either.
    EXPECT_FALSE(store->SetUserData(a, {{"k1", "changed"}, {"k3", "v3"}, {"k4", "v4"}}, kStartMs + 1, 3));
    const auto data = store->GetUserData(a);
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data.at("k1").value, "v1");
    // Overwriting "k1" uses no new room, so adding "k3" ends at exactly three keys and is
    // accepted.
    EXPECT_TRUE(store->SetUserData(a, {{"k1", "changed"}, {"k3", "v3"}}, kStartMs + 2, 3));
    EXPECT_EQ(store->GetUserData(a).at("k1").updatedMs, kStartMs + 2);

    store->SetTitleData("Version", "1.2", kStartMs);
    store->SetTitleData("Version", "1.3", kStartMs);
    // Names that do not exist are left out of the result, not returned empty. An empty list of
    // names, as below, asks for all title data.
    EXPECT_EQ(store->GetTitleData({"Version", "Missing"}), (std::map<std::string, std::string>{{"Version", "1.3"}}));
    EXPECT_EQ(store->GetTitleData({}).size(), 1u);
    EXPECT_TRUE(store->Health().ok);
}

// Two instances: a ticket issued by one is honoured by the other, and both
// posting one player's statistic at once end with the highest value posted,
// the board counting the player once.
TEST_P(StoreContract, TwoInstancesStayExact) {
    auto other = Open();
    const auto a = Player("IDA");
    store->CreateTicket(dls::TicketKind::Session, "shared", a, kStartMs);
    const auto seen = other->FindTicket(dls::TicketKind::Session, "shared");
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->subject, a);

    constexpr int kPosts = 200;
    std::atomic<int> failures{0};
    // With offsets 0 and 1 one instance posts the even values up to 398 and the other the odd ones
    // up to 399, so each keeps overtaking the other. "T" falls from 1000 to 801 meanwhile, so its
    // first value has to survive all later posts.
    auto poster = [&](dls::Store* s, int offset) {
        for (int i = 0; i < kPosts; ++i) {
            // An exception leaving a thread's function would end the whole process, so store
            // errors are counted here and checked after the join.
            try {
                // Interleaved rising values from the two instances.
                s->PostStatistics(a, {{"S", 2 * i + offset}, {"T", 1000 - i}}, kStartMs);
            } catch (const dls::StoreError&) {
                ++failures;
            }
        }
    };
    std::thread one(poster, store.get(), 0), two(poster, other.get(), 1);
    one.join();
    two.join();
    EXPECT_EQ(failures.load(), 0);
    const auto board = other->Leaderboard("S", 0, 10);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].value, 2 * (kPosts - 1) + 1);
    EXPECT_EQ(store->Leaderboard("T", 0, 10).at(0).value, 1000);
    // The player is alone on the board. If two racing posts had both added to the bucket counts,
    // the surplus would rank someone above and the position would not be 0.
    EXPECT_EQ(store->LeaderboardAround("S", a, 3).at(0).position, 0) << "the buckets count the player once";
}

// Concurrent commits of one saved game from two instances, all based on the
// same version: exactly one is accepted as the next version.
TEST_P(StoreContract, ConcurrentSavedGameCommitsAcceptOne) {
    auto other = Open();
    ASSERT_TRUE(store->CreatePlatformAccount("phone", dls::PasswordHash{"aa", "bb", 1}, kStartMs));
    const auto id = store->FindPlatformAccount("phone")->id;
    // Stores version 1, the base that all the commits below name.
    store->CommitSavedGame(id, "slot", {{1}, 10, "", 0}, kStartMs);
    std::atomic<int> accepted{0};
    auto commit = [&](dls::Store* s) {
        for (int i = 0; i < 20; ++i) {
            // The first commit to arrive matches base 1 and becomes version 2, although 5 is less
            // than the stored 10. The other 39 are then behind and bring equal play time, so the
            // stored save is kept and the version stays at 2. A play time that rose between
            // commits would replace the save and raise the version again.
            const auto r = s->CommitSavedGame(id, "slot", {{2}, 5, "", 1}, kStartMs);
            if (r.outcome == dls::CommitOutcome::Accepted) ++accepted;
        }
    };
    std::thread one(commit, store.get()), two(commit, other.get());
    one.join();
    two.join();
    EXPECT_EQ(accepted.load(), 1);
    EXPECT_EQ(store->GetSavedGame(id, "slot")->version, 2);
}

// The login limit every instance shares (a store that keeps none says so and
// the HTTP layer limits in memory).
TEST_P(StoreContract, LoginLimitIsSharedByInstances) {
    auto other = Open();
    const auto first = store->TakeLoginAttempt("10.0.0.1", 3, 6, kStartMs);
    // No value means that the store keeps no limit. Only SQLite may answer so, and the rest of the
    // case does not apply to it.
    if (!first) {
        EXPECT_EQ(GetParam(), Kind::Sqlite) << "only the single-machine store limits in memory";
        return;
    }
    // Zero means that the attempt is allowed, any other number is the wait in seconds. The burst
    // of 3 is spent across both instances, so the fourth attempt is refused wherever it arrives.
    EXPECT_EQ(*first, 0);
    EXPECT_EQ(other->TakeLoginAttempt("10.0.0.1", 3, 6, kStartMs), 0);
    EXPECT_EQ(store->TakeLoginAttempt("10.0.0.1", 3, 6, kStartMs), 0);
    EXPECT_EQ(other->TakeLoginAttempt("10.0.0.1", 3, 6, kStartMs), 10) << "one token in 10 s at 6 a minute";
    EXPECT_EQ(store->TakeLoginAttempt("10.0.0.2", 3, 6, kStartMs), 0) << "addresses are apart";
    // Ten seconds bring back one attempt. This instance takes it, so the other one has to refuse
    // at the same moment.
    EXPECT_EQ(store->TakeLoginAttempt("10.0.0.1", 3, 6, kStartMs + 10'000), 0);
    EXPECT_GT(*other->TakeLoginAttempt("10.0.0.1", 3, 6, kStartMs + 10'000), 0);
}

// The console's calls: staff accounts, the audit log by target and page,
// the overview's counts, the search (ids exactly, names in part, LIKE's own
// characters taken literally) and a player's statistics.
TEST_P(StoreContract, ConsoleCalls) {
    ASSERT_TRUE(store->CreateStaffUser("alice", dls::PasswordHash{"aa", "bb", 7}, kStartMs));
    EXPECT_FALSE(store->CreateStaffUser("alice", dls::PasswordHash{"cc", "dd", 7}, kStartMs)) << "names are unique";
    const auto alice = store->FindStaffUser("alice");
    ASSERT_TRUE(alice);
    // Still the first password: the refused second creation did not overwrite it.
    EXPECT_EQ(alice->password.hashHex, "bb");
    EXPECT_EQ(alice->password.iterations, 7);
    EXPECT_EQ(store->FindStaffUserById(alice->id)->name, "alice");
    EXPECT_FALSE(store->FindStaffUser("bob"));
    store->CreateTicket(dls::TicketKind::Staff, "staff-ticket", alice->id, kStartMs);
    EXPECT_FALSE(store->FindTicket(dls::TicketKind::Session, "staff-ticket")) << "a console session is no game ticket";
    EXPECT_EQ(store->FindTicket(dls::TicketKind::Staff, "staff-ticket")->createdMs, kStartMs);
    store->DeleteTicket("staff-ticket");
    // Checked without closing the store first: unlike the game ticket deleted in the login case, a
    // staff ticket must be gone as soon as the call returns.
    EXPECT_FALSE(store->FindTicket(dls::TicketKind::Staff, "staff-ticket")) << "a sign-out is over when it returns";

    // Odd entries concern P1 and even ones P2, which leaves entries 1 and 3 for P1. The time rises
    // with the index, so the newest entry is "after4".
    for (int i = 0; i < 5; ++i)
        store->AppendAudit({0, kStartMs + i, "alice", "ban", i % 2 ? "P1" : "P2", "{}", Numbered("after", i)});
    const auto newest = store->ListAudit("", 0, 3);
    ASSERT_EQ(newest.size(), 3u);
    EXPECT_EQ(newest[0].after, "after4");
    EXPECT_GT(newest[0].id, newest[1].id);
    // The second argument continues a listing: only entries with a smaller id follow. The first
    // page held 4, 3 and 2, so this one holds 1 and 0.
    const auto older = store->ListAudit("", newest[2].id, 10);
    ASSERT_EQ(older.size(), 2u);
    EXPECT_EQ(older[1].after, "after0");
    const auto ofP1 = store->ListAudit("P1", 0, 10);
    ASSERT_EQ(ofP1.size(), 2u);
    EXPECT_EQ(ofP1[0].atMs, kStartMs + 3);

    // Made a day apart; the second logs in again later.
    const auto early = store->LoginCustomId("IDOLD", true, "00000000000000E1", "t-old", kStartMs)->account;
    const auto late = store->LoginCustomId("IDNEW", true, "00000000000000E2", "t-new", kStartMs + 86'400'000)->account;
    // Using a ticket also moves its account's last-seen time, here one hour past the login.
    store->TouchTicket("t-new", kStartMs + 90'000'000);
    EXPECT_EQ(store->FindAccount(late)->lastSeenMs, kStartMs + 90'000'000);
    EXPECT_EQ(store->FindAccount(early)->lastSeenMs, kStartMs);
    store->AddPosts(kStartMs, 4);
    store->AddPosts(kStartMs, 3);
    store->AddPosts(kStartMs + 60'000, 5);
    store->Close(); // SQLite queues the post counts
    store = Open();
    // The cutoffs lie 1 ms after the start, so only the later player counts as new and active,
    // while the total of players ignores them. The 4 + 3 posts at the start fall out and the 5 a
    // minute later remain.
    const auto counts = store->Counts(kStartMs + 1, kStartMs + 1, kStartMs + 1);
    EXPECT_EQ(counts.players, 2);
    EXPECT_EQ(counts.newPlayers, 1);
    EXPECT_EQ(counts.activePlayers, 1);
    EXPECT_EQ(counts.posts, 5);
    EXPECT_EQ(store->Counts(0, 0, 0).posts, 12);

    store->SetDisplayName(early, "Ember_Wing@3");
    store->SetDisplayName(late, "emberXwing@9");
    const auto names = [&](std::string_view text) {
        std::vector<std::string> out;
        for (const auto& a : store->SearchAccounts(text, 10)) out.push_back(a.customId);
        return out;
    };
    EXPECT_EQ(names("EMBER"), (std::vector<std::string>{"IDOLD", "IDNEW"})) << "letters in any case";
    // As a LIKE pattern "r_w" would also match the "rXw" in the other name, and "%" below would
    // match both players.
    EXPECT_EQ(names("r_w"), (std::vector<std::string>{"IDOLD"})) << "_ is no wildcard";
    EXPECT_EQ(names("%"), std::vector<std::string>{});
    EXPECT_EQ(names("00000000000000E2"), (std::vector<std::string>{"IDNEW"}));
    EXPECT_EQ(names("IDOLD"), (std::vector<std::string>{"IDOLD"}));

    store->PostStatistics(early, {{"ScoreDistance", 40}, {"ScoreDistance7", 90}}, kStartMs + 5);
    const auto stats = store->PlayerStatistics(early);
    ASSERT_EQ(stats.size(), 2u);
    // Reading index 1 relies on a fixed order of the list, in which "ScoreDistance" comes before
    // "ScoreDistance7".
    EXPECT_EQ(stats[1].name, "ScoreDistance7");
    EXPECT_EQ(stats[1].value, 90);
    EXPECT_EQ(stats[1].updatedMs, kStartMs + 5);
    EXPECT_TRUE(store->PlayerStatistics(late).empty());
}

// Runs each case once per store. The last argument names the variants, giving for example
// BothStores/StoreContract.ConsoleCalls/Sqlite, which can be used in a test filter.
INSTANTIATE_TEST_SUITE_P(BothStores, StoreContract, ::testing::Values(Kind::Sqlite, Kind::Postgres),
                         [](const ::testing::TestParamInfo<Kind>& p) { return p.param == Kind::Sqlite ? "Sqlite" : "Postgres"; });

} // namespace
} // namespace dlstest
