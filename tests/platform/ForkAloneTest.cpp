// A child forked just after the toolkit's pool did work allocates and ends: a thread of the
// pool still ending as the fork came could leave the allocator's lock held in the child for
// good (tests/support/ForkAlone.h). The rounds give the fork many chances to meet one.
#include "QStringPrinter.h"
#include "ToldInChild.h"

#include <QByteArray>
#include <QString>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

TEST(ForkAloneTest, AChildForkedAfterThePoolsWorkAllocatesAndEnds)
{
    constexpr int kRounds = 200;
    for (int round = 0; round < kRounds; ++round) {
        for (int task = 0; task < 4; ++task)
            QThreadPool::globalInstance()->start([] {
                std::vector<std::unique_ptr<char[]>> pieces;
                for (int i = 0; i < 64; ++i)
                    pieces.emplace_back(new char[size_t(1024) << (i % 8)]);
            });
        // A hang, which is the fault, ends at the generous bound instead of holding the run.
        const std::optional<QString> told = ToldInChild(
            [] {
                QByteArray grown;
                for (int i = 0; i < 64; ++i)
                    grown.append(QByteArray(size_t(1024) << (i % 8), 'x'));
                return std::optional<QString>(QString::number(grown.size()));
            },
            std::chrono::seconds(60));
        ASSERT_EQ(told, QString::number(8 * 255 * 1024)) << "round " << round;
    }
}
