#pragma once
// Every table whose columns are declared, as an X-list of names: X(Config) stands for the
// class ConfigTable (header tables/ConfigTable.h), file "Config" and the property
// Tables::Config(). A listed table name that is missing here is skipped by the loader with a
// warning. Keep the holder's declaration order (tables/TableNames.cpp).
#define RK_DECLARED_TABLES(X) \
    X(AiDifficulty) \
    X(AIGroup) \
    X(AIName) \
    X(Buff) \
    X(Config) \
    X(Effect) \
    X(Item) \
    X(KillBonus) \
    X(LevelBuff) \
    X(Language) \
    X(ItemDropEvent) \
    X(Map) \
    X(Hellfire) \
    X(Drop) \
    X(DropCount) \
    X(ItemCrate) \
    X(AirDropPhase) \
    X(GrimoirePhase) \
    X(BuffBox) \
    X(MatchGroupTrophy) \
    X(NPCBatch) \
    X(NPC) \
    X(ProfileIcon) \
    X(Projectile) \
    X(Push) \
    X(Regex) \
    X(Region) \
    X(SkillUI) \
    X(SkillEvent) \
    X(Skill) \
    X(StringFilter) \
    X(Train) \
    X(PilotUpgrade) \
    X(Robot) \
    X(Pilot) \
    X(Skin) \
    X(PilotNftMeta) \
    X(Grade) \
    X(GameMode) \
    X(RuleSet) \
    X(LoadingTip) \
    X(Badge) \
    X(Frame) \
    X(KillMarker) \
    X(Emoticon) \
    X(PowerStone) \
    X(AscensionType) \
    X(AscensionGroup) \
    X(SuperRakmoorGrade) \
    X(SuperRakmoorStatType) \
    X(SuperRakmoorStat)
