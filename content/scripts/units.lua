-- The unit script: fills the unit-type table (logic_getUnitDescP) at start-up. One row per type:
-- type, name key, race (1 plays side 1, 0 side 2, -1 placed by scenarios only), group (chooser tab:
-- 0 ground, 1 naval, 2 misc), order, movement class, HP, MP (10 per hex), weapon 1 range, minimum
-- range, damage, weapon 2 range, minimum range, damage, cargo slots, price, model kind.
-- content/README.md explains the roster.

UNIT_ROSTER = {
    {0, "unit_light_bot_h", 0, 0, 1, 0, 10, 30, 1, 0, 4, 0, 0, 0, 0, 4, 81},
    {1, "unit_heavy_bot_h", 0, 0, 2, 1, 16, 20, 1, 0, 6, 0, 0, 0, 0, 7, 82},
    {2, "unit_tank_h", 0, 0, 3, 0, 14, 40, 1, 0, 5, 0, 0, 0, 0, 6, 84},
    {3, "unit_artillery_h", 0, 0, 5, 1, 8, 20, 3, 2, 6, 0, 0, 0, 0, 8, 85},
    {4, "unit_mortar_h", 0, 0, 4, 0, 8, 20, 2, 1, 5, 0, 0, 0, 0, 5, 83},
    {5, "unit_tower_h", 0, 0, 6, 1, 20, 10, 2, 0, 5, 0, 0, 0, 0, 7, 87},
    {6, "unit_land_transport_h", 0, 2, 1, 0, 10, 50, 1, 0, 1, 0, 0, 0, 2, 4, 88},
    {7, "unit_amphibian_h", 0, 0, 7, 2, 12, 30, 1, 0, 4, 0, 0, 0, 0, 6, 86},
    {8, "unit_torpedo_ship_h", 0, 1, 1, 8, 14, 50, 2, 1, 6, 0, 0, 0, 0, 8, 90},
    {9, "unit_battleship_h", 0, 1, 3, 8, 24, 40, 3, 1, 8, 1, 0, 3, 0, 14, 93},
    {10, "unit_sea_transport_h", 0, 1, 4, 8, 14, 50, 1, 0, 1, 0, 0, 0, 4, 6, 92},
    {11, "unit_bomber_h", 0, 2, 3, 4, 10, 80, 1, 0, 7, 0, 0, 0, 0, 10, 91},
    {12, "unit_carrier_h", 0, 1, 5, 8, 20, 40, 1, 0, 2, 0, 0, 0, 4, 12, 156},
    {13, "unit_light_bot_a", 1, 0, 1, 0, 10, 30, 1, 0, 4, 0, 0, 0, 0, 4, 135},
    {14, "unit_heavy_bot_a", 1, 0, 2, 1, 16, 20, 1, 0, 6, 0, 0, 0, 0, 7, 136},
    {15, "unit_tank_a", 1, 0, 3, 0, 14, 40, 1, 0, 5, 0, 0, 0, 0, 6, 138},
    {16, "unit_artillery_a", 1, 0, 5, 1, 8, 20, 3, 2, 6, 0, 0, 0, 0, 8, 139},
    {17, "unit_mortar_a", 1, 0, 4, 0, 8, 20, 2, 1, 5, 0, 0, 0, 0, 5, 137},
    {18, "unit_tower_a", 1, 0, 6, 1, 20, 10, 2, 0, 5, 0, 0, 0, 0, 7, 141},
    {19, "unit_land_transport_a", 1, 2, 1, 0, 10, 50, 1, 0, 1, 0, 0, 0, 2, 4, 142},
    {20, "unit_amphibian_a", 1, 0, 7, 2, 12, 30, 1, 0, 4, 0, 0, 0, 0, 6, 140},
    {21, "unit_torpedo_ship_a", 1, 1, 1, 8, 14, 50, 2, 1, 6, 0, 0, 0, 0, 8, 144},
    {22, "unit_battleship_a", 1, 1, 3, 8, 24, 40, 3, 1, 8, 1, 0, 3, 0, 14, 147},
    {23, "unit_sea_transport_a", 1, 1, 4, 8, 14, 50, 1, 0, 1, 0, 0, 0, 4, 6, 146},
    {24, "unit_bomber_a", 1, 2, 3, 4, 10, 80, 1, 0, 7, 0, 0, 0, 0, 10, 145},
    {25, "unit_carrier_a", 1, 1, 5, 8, 20, 40, 1, 0, 2, 0, 0, 0, 4, 12, 157},
    {26, "unit_plasma_bot_h", 0, 0, 8, 1, 12, 30, 2, 0, 6, 0, 0, 0, 0, 9, 82},
    {27, "unit_hovercraft_h", 0, 1, 6, 3, 14, 40, 1, 0, 5, 0, 0, 0, 0, 8, 86},
    {28, "unit_plasma_bot_a", 1, 0, 8, 1, 12, 30, 2, 0, 6, 0, 0, 0, 0, 9, 136},
    {29, "unit_hover_transport_a", 1, 2, 2, 3, 16, 40, 1, 0, 1, 0, 0, 0, 1, 6, 142},
    {30, "unit_air_shield_h", 0, 2, 4, 0, 8, 30, 2, 0, 3, 0, 0, 0, 0, 7, 87},
    {31, "unit_air_shield_a", 1, 2, 4, 0, 8, 30, 2, 0, 3, 0, 0, 0, 0, 7, 141},
    {32, "unit_landing_platform_h", 0, 2, 5, 8, 12, 30, 1, 0, 1, 0, 0, 0, 1, 5, 92},
    {33, "unit_submarine_h", 0, 1, 2, 8, 10, 50, 2, 1, 7, 0, 0, 0, 0, 9, 90},
    {34, "unit_engineer_a", 1, 0, 9, 0, 8, 30, 1, 0, 2, 0, 0, 0, 0, 3, 135},
    {35, "unit_missile_cruiser_a", 1, 1, 7, 8, 16, 40, 4, 2, 6, 0, 0, 0, 0, 12, 147},
    {36, "unit_hovercraft_a", 1, 1, 6, 3, 14, 40, 1, 0, 5, 0, 0, 0, 0, 8, 140},
    {37, "unit_landing_platform_a", 1, 2, 5, 8, 12, 30, 1, 0, 1, 0, 0, 0, 1, 5, 146},
    {38, "unit_submarine_a", 1, 1, 2, 8, 10, 50, 2, 1, 7, 0, 0, 0, 0, 9, 144},
    {39, "unit_hover_transport_h", 0, 2, 2, 3, 16, 40, 1, 0, 1, 0, 0, 0, 1, 6, 88},
    {40, "unit_engineer_h", 0, 0, 9, 0, 8, 30, 1, 0, 2, 0, 0, 0, 0, 3, 81},
    {41, "unit_missile_cruiser_h", 0, 1, 7, 8, 16, 40, 4, 2, 6, 0, 0, 0, 0, 12, 93},
    {42, "unit_war_beacon", -1, 2, 9, 1, 30, 10, 2, 0, 8, 0, 0, 0, 0, 0, 87},
    {88, "unit_pontoon_bridge", -1, 2, 10, 1, 40, 10, 1, 0, 1, 0, 0, 0, 0, 0, 87},
    {98, "unit_reinforcement_ship", -1, 1, 9, 8, 20, 60, 1, 0, 1, 0, 0, 0, 8, 0, 92},
    {99, "unit_capital", -1, 2, 11, 1, 1, 1, 0, 0, 0, 0, 0, 0, 8, 0, 148},
}

function DefineUnitTypes()
    for i = 1, table.getn(UNIT_ROSTER) do
        local r = UNIT_ROSTER[i]
        local u = logic_getUnitDescP(r[1])
        u.scn_name = r[2]
        u.race = r[3]
        u.group = r[4]
        u.order = r[5]
        u.ability = r[6]
        u.HP = r[7]
        u.MP = r[8]
        u.WR = r[9]
        u.min_WR = r[10]
        u.WD = r[11]
        u.WR2 = r[12]
        u.min_WR2 = r[13]
        u.WD2 = r[14]
        u.transport = r[15]
        u.value = r[16]
        u.unit_res_id = r[17]
        u.unit_icon_id = r[2] .. "_icon.dds"
        u.active_id = r[2] .. "_active.dds"
        u.pressed_id = r[2] .. "_pressed.dds"
        u.small_icon_id = r[2] .. "_small.dds"
        u.big_icon_id = r[2] .. "_big.dds"
        u.fire_pause = 0.5
        u.move_pause = 0.25
        u.unit_info_scale = 1.0
    end
end

DefineUnitTypes()
