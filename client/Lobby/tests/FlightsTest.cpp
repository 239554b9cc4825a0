// The first enter after a match flies the pending rewards: trophies alone in phase A, pass
// points then gold in phase B (1.2 × 1.2 s apart), the gold cleared at emission and the rest
// on exit; a trophy loss alone flies nothing.
#include "client/Lobby/tests/LobbyTestFixture.h"

#include <set>

#include "client/RakmoorsContentUI/RewardParticles.h"
#include "client/User/LobbyRewardStructure.h"

namespace lobbytest {
namespace {

using Particle = RewardParticleEffectManager::ParticleType;

class FlightsTest : public LobbyTest {
protected:
    ~FlightsTest() override { RewardParticleEffectManager::AnimationScheduler::PlayingSequences().clear(); }
    struct Flight {
        Particle type;
        int amount;
        double at;
    };
    // Loads the lobby and records every flight the manager starts over `seconds`.
    std::vector<Flight> Fly(double seconds) {
        LobbyScreen* lobby = LoadLobby(1);
        EXPECT_NE(lobby, nullptr);
        std::vector<Flight> flights;
        std::set<const RewardParticleEffectManager::Handler*> seen;
        double t = 0;
        for (; t < seconds; t += 1.0 / 60) {
            eng.Step(1.0 / 60);
            if (RewardParticleEffectManager* m = RewardParticleEffectManager::Instance())
                for (const auto& h : m->Handlers())
                    if (seen.insert(h.get()).second) flights.push_back({h->particleType, h->amount, t});
        }
        return flights;
    }
};

TEST_F(FlightsTest, TrophiesAloneFlyInPhaseA) {
    session->LobbyReward->Trophy = 12;
    const auto flights = Fly(3);
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0].type, Particle::Trophy);
    EXPECT_EQ(flights[0].amount, 12);
    EXPECT_EQ(session->LobbyReward->Trophy, 12);  // pending until exit
}

TEST_F(FlightsTest, PassPointsThenGoldInPhaseBAndGoldClearedAtEmission) {
    session->LobbyReward->PassPoint = 30;
    session->LobbyReward->SetCurrency(CurrencyType::Gold, 500);
    const auto flights = Fly(4);
    ASSERT_EQ(flights.size(), 2u);
    EXPECT_EQ(flights[0].type, Particle::PassPoint);
    EXPECT_EQ(flights[0].amount, 30);
    EXPECT_EQ(flights[1].type, Particle::Gold);
    EXPECT_EQ(flights[1].amount, 500);
    EXPECT_NEAR(flights[1].at - flights[0].at, 1.44, 0.03);
    EXPECT_EQ(session->LobbyReward->GetCurrency(CurrencyType::Gold), 0);
    EXPECT_EQ(session->LobbyReward->PassPoint, 30);
    UIController::Instance()->GetScreen<LobbyScreen>()->OnExit();
    EXPECT_EQ(session->LobbyReward->PassPoint, 0);
}

TEST_F(FlightsTest, ATrophyLossAloneFliesNothing) {
    session->LobbyReward->Trophy = -8;
    EXPECT_TRUE(Fly(2).empty());
}

}  // namespace
}  // namespace lobbytest
