// The bank's geometry templates: unit models and their shadows, city models, rockets, torpedoes and
// bombs, vegetation and stones, selection marks and rings, track and footprint strips, and the
// invisible objects that carry a script set.
#include "effects/effects_factory.h"
#include "effects/template_helpers.h"

namespace {

// A marker, not a value to store: the fill loop tests scriptSet and activityType against it and
// skips the assignment, so the bank entry keeps what it held before. Only those two columns are
// tested; -1 in another column would be written to the entry as it stands. 0 can't serve as the
// marker because it is a real setting, as the activityType of kind 69 shows.
constexpr int32_t kDefaultWord = -1;  // script set or world layer: the default's

// One line of kGeometry. The rows fill it by position, and from moveType on the columns are all
// integers, so a value put one column too early or late still compiles and lands in the wrong
// field. A new column needs a value in the same place in each row; one added at the end reads as 0
// in rows that don't give it.
struct GeometryRow {
    // Picks the bank_ entry the row is written to. No kind appears twice in kGeometry or again in
    // kTracks; a repeated one would overwrite the earlier row's fields, and with the vegetation
    // flag set in both it would get two children.
    int32_t kind;
    // Copied to the entry and never tested while filling: a class 5 row becomes a ring through
    // ringSegment alone, and a class 6 row gets no file because its file column is nullptr.
    int32_t classID;  // 2 model, 4 animated geometry, 5 static geometry or ring, 6 dummy
    // Has two uses: a model or geometry file when ringSegment is 0, the ring's texture skin when
    // it is not. nullptr leaves the entry's FileName as it was, which is what the class 6 rows do.
    const char* file;
    // The shadow rows all pair material 26 with renderType 1, and no other row uses either value,
    // so a new shadow should set both.
    int32_t material;
    // One number for red, green and blue of both ambient and diffuse. With 0 the row's colour
    // comes from emissive alone, as in the selection mark of kind 2: grey 0, emissive {0, 1, 0}.
    float grey;  // ambient and diffuse level
    // Has no alpha of its own; SetGreyMaterial stores it with alpha 1.
    plat::gfx::Vec3 emissive;
    // Written for each row with no way to ask for the default, so a new row has to state the right
    // number.
    int32_t moveType;
    // Several kinds may share one set: 95 and 221 both use 4, and the three city bottoms 148, 417
    // and 418 use 65.
    int32_t scriptSet;
    // 0 except in kinds 94 and 117, which use 9. Like moveType it is always written, so 0 here
    // overrides whatever the entry held.
    int32_t relativePosition;
    int32_t renderType;
    // Only kind 69 sets it, to 0; the other rows hold kDefaultWord and leave the entry's value
    // alone.
    int32_t activityType;
    int32_t command;
    // Also the switch that decides how file is read. It is a whole number here and is converted to
    // float when stored, so a fractional segment length would need a change of type.
    int32_t ringSegment;      // not 0: a ring of width 1.5 with segments of this length
    // Chosen row by row and not by the file's name: the cacti, the stones and the dry tree are
    // vegetation files too, but have 0 and get no child.
    uint8_t vegetation;       // carries the swaying child kind 412
    // Takes effect after the grey level is set and changes only the alphas of diffuse and ambient,
    // so their 0.5 grey stays in the colour channels.
    uint8_t transparentBase;  // diffuse and ambient alpha 0, emissive black (city blocks)
};

// The order of rows has no effect, since each writes its own entry; they are grouped by classID,
// with three mixed rows at the end. Kinds 158 and 159 repeat 91 and 145 in all but the command, 11
// instead of 0, so a change to one aircraft row usually concerns its twin.
const GeometryRow kGeometry[] = {
    {81, 2, "smallrobot.rmd", 0, 0.5f, {0, 0, 0}, 1, 13, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {82, 2, "robot.rmd", 0, 0.5f, {0, 0, 0}, 2, 1, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {83, 2, "mortar.rmd", 0, 0.5f, {0, 0, 0}, 1, 8, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {84, 2, "light_tank.rmd", 0, 0.5f, {0, 0, 0}, 1, 5, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {85, 2, "bigrocket.rmd", 0, 0.5f, {0, 0, 0}, 1, 7, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {86, 2, "amphibia.rmd", 0, 0.5f, {0, 0, 0}, 1, 11, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {87, 2, "guardtower.rmd", 0, 0.5f, {0, 0, 0}, 2, 15, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {88, 2, "landtransport.rmd", 0, 0.5f, {0, 0, 0}, 1, 17, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {90, 2, "torpedoship.rmd", 0, 0.5f, {0, 0, 0}, 2, 20, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {91, 2, "air.rmd", 0, 0.5f, {0, 0, 0}, 5, 63, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {92, 2, "seatransport.rmd", 0, 0.5f, {0, 0, 0}, 2, 34, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {93, 2, "battleship.rmd", 0, 0.5f, {0, 0, 0}, 2, 35, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {135, 2, "smallrobot_alien.rmd", 0, 0.5f, {0, 0, 0}, 1, 39, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {136, 2, "robot_alien.rmd", 0, 0.5f, {0, 0, 0}, 2, 72, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {137, 2, "mortar_alien.rmd", 0, 0.5f, {0, 0, 0}, 1, 70, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {138, 2, "light_tank_alien.rmd", 0, 0.5f, {0, 0, 0}, 1, 42, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {139, 2, "bigrocket_alien.rmd", 0, 0.5f, {0, 0, 0}, 1, 47, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {140, 2, "amphibia_alien.rmd", 0, 0.5f, {0, 0, 0}, 1, 49, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {141, 2, "guardtower_alien.rmd", 0, 0.5f, {0, 0, 0}, 2, 76, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {142, 2, "landtransport_alien.rmd", 0, 0.5f, {0, 0, 0}, 1, 59, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {144, 2, "torpedoship_alien.rmd", 0, 0.5f, {0, 0, 0}, 2, 51, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {145, 2, "air_alien.rmd", 0, 0.5f, {0, 0, 0}, 5, 64, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {146, 2, "seatransport_alien.rmd", 0, 0.5f, {0, 0, 0}, 2, 58, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {147, 2, "battleship_alien.rmd", 0, 0.5f, {0, 0, 0}, 2, 74, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {148, 2, "citybottom_small.rmd", 0, 0.5f, {0, 0, 0}, 2, 65, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {156, 2, "carrier.rmd", 0, 0.5f, {0, 0, 0}, 2, 45, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {157, 2, "carrier_alien.rmd", 0, 0.5f, {0, 0, 0}, 2, 46, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {158, 2, "air.rmd", 0, 0.5f, {0, 0, 0}, 5, 63, 0, 0, kDefaultWord, 11, 0, 0, 0},
    {159, 2, "air_alien.rmd", 0, 0.5f, {0, 0, 0}, 5, 64, 0, 0, kDefaultWord, 11, 0, 0, 0},
    {229, 2, "city_flag.rmd", 35, 1, {0, 0, 0}, 4, 83, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {332,
     2,
     "light_tank_shadow.rmd",
     26,
     0,
     {0.35f, 0.35f, 0.35f},
     4,
     kDefaultWord,
     0,
     1,
     kDefaultWord,
     0,
     0,
     0,
     0},
    {336,
     2,
     "bigrocket_shadow2.rmd",
     26,
     0,
     {0.35f, 0.35f, 0.35f},
     4,
     kDefaultWord,
     0,
     1,
     kDefaultWord,
     0,
     0,
     0,
     0},
    {337,
     2,
     "robot_shadow.rmd",
     26,
     0,
     {0.35f, 0.35f, 0.35f},
     4,
     kDefaultWord,
     0,
     1,
     kDefaultWord,
     0,
     0,
     0,
     0},
    {338,
     2,
     "smallrobot_shadow.rmd",
     26,
     0,
     {0.35f, 0.35f, 0.35f},
     4,
     kDefaultWord,
     0,
     1,
     kDefaultWord,
     0,
     0,
     0,
     0},
    {339,
     2,
     "mortar_shadow.rmd",
     26,
     0,
     {0.35f, 0.35f, 0.35f},
     4,
     kDefaultWord,
     0,
     1,
     kDefaultWord,
     0,
     0,
     0,
     0},
    {340,
     2,
     "landtransport_shadow.rmd",
     26,
     0,
     {0.35f, 0.35f, 0.35f},
     4,
     kDefaultWord,
     0,
     1,
     kDefaultWord,
     0,
     0,
     0,
     0},
    {341,
     2,
     "guardtower_shadow.rmd",
     26,
     0,
     {0.35f, 0.35f, 0.35f},
     4,
     kDefaultWord,
     0,
     1,
     kDefaultWord,
     0,
     0,
     0,
     0},
    {342, 2, "battleship_shadow.rmd", 26, 0, {0, 0, 0}, 4, kDefaultWord, 0, 1, kDefaultWord, 0, 0, 0, 0},
    {343, 2, "mortar_alien_shadow.rmd", 26, 0, {0, 0, 0}, 4, kDefaultWord, 0, 1, kDefaultWord, 0, 0, 0, 0},
    {344, 2, "torpedoship_shadow.rmd", 26, 0, {0, 0, 0}, 4, kDefaultWord, 0, 1, kDefaultWord, 0, 0, 0, 0},
    {345,
     2,
     "torpedoship_alien_shadow.rmd",
     26,
     0,
     {0, 0, 0},
     4,
     kDefaultWord,
     0,
     1,
     kDefaultWord,
     0,
     0,
     0,
     0},
    {346,
     2,
     "smallrobot_alien_shadow.rmd",
     26,
     0,
     {0, 0, 0},
     4,
     kDefaultWord,
     0,
     1,
     kDefaultWord,
     0,
     0,
     0,
     0},
    {347,
     2,
     "light_tank_alien_shadow.rmd",
     26,
     0,
     {0, 0, 0},
     4,
     kDefaultWord,
     0,
     1,
     kDefaultWord,
     0,
     0,
     0,
     0},
    {348, 2, "robot_alien_shadow.rmd", 26, 0, {0, 0, 0}, 4, kDefaultWord, 0, 1, kDefaultWord, 0, 0, 0, 0},
    {349, 2, "seatransport_shadow.rmd", 26, 0, {0, 0, 0}, 4, kDefaultWord, 0, 1, kDefaultWord, 0, 0, 0, 0},
    {350,
     2,
     "seatransport_alien_shadow.rmd",
     26,
     0,
     {0, 0, 0},
     4,
     kDefaultWord,
     0,
     1,
     kDefaultWord,
     0,
     0,
     0,
     0},
    {351,
     2,
     "guardtower_alien_shadow.rmd",
     26,
     0,
     {0, 0, 0},
     4,
     kDefaultWord,
     0,
     1,
     kDefaultWord,
     0,
     0,
     0,
     0},
    {352, 2, "amphibia_shadow.rmd", 26, 0, {0, 0, 0}, 4, kDefaultWord, 0, 1, kDefaultWord, 0, 0, 0, 0},
    {353, 2, "amphibia_alien_shadow.rmd", 26, 0, {0, 0, 0}, 4, kDefaultWord, 0, 1, kDefaultWord, 0, 0, 0, 0},
    {354, 2, "carrier_shadow.rmd", 26, 0, {0, 0, 0}, 4, kDefaultWord, 0, 1, kDefaultWord, 0, 0, 0, 0},
    {355, 2, "carrier_alien_shadow.rmd", 26, 0, {0, 0, 0}, 4, kDefaultWord, 0, 1, kDefaultWord, 0, 0, 0, 0},
    {356, 2, "bigrocket_alien_shadow.rmd", 26, 0, {0, 0, 0}, 4, kDefaultWord, 0, 1, kDefaultWord, 0, 0, 0, 0},
    {357,
     2,
     "landtransport_alien_shadow.rmd",
     26,
     0,
     {0, 0, 0},
     4,
     kDefaultWord,
     0,
     1,
     kDefaultWord,
     0,
     0,
     0,
     0},
    {358,
     2,
     "battleship_alien_shadow.rmd",
     26,
     0,
     {0, 0, 0},
     4,
     kDefaultWord,
     0,
     1,
     kDefaultWord,
     0,
     0,
     0,
     0},
    {359, 2, "air_alien_shadow.rmd", 26, 0, {0, 0, 0}, 4, kDefaultWord, 0, 1, kDefaultWord, 0, 0, 0, 0},
    {360, 2, "air_shadow.rmd", 26, 0, {0, 0, 0}, 4, kDefaultWord, 0, 1, kDefaultWord, 0, 0, 0, 0},
    {417, 2, "citybottom_medium.rmd", 0, 0.5f, {0, 0, 0}, 2, 65, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {418, 2, "citybottom_large.rmd", 0, 0.5f, {0, 0, 0}, 2, 65, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {66, 4, "unit_flag_green.fmd", 35, 0, {0.5f, 0.5f, 0.5f}, 4, 26, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {69, 4, "unit_flag_red.fmd", 35, 0, {0.5f, 0.5f, 0.5f}, 4, kDefaultWord, 0, 0, 0, 0, 0, 0, 0},
    {155, 4, "smallrocketwithwings.fmd", 1, 0.5f, {0, 0, 0}, 4, 44, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {2, 5, "select.smd", 1, 0, {0, 1, 0}, 0, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {6, 5, "bigrocket_rocket.smd", 1, 0.4f, {0, 0, 0}, 4, 27, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {94, 5, "select.smd", 1, 0, {1, 0, 0}, 0, kDefaultWord, 9, 0, kDefaultWord, 0, 0, 0, 0},
    {95, 5, "rocket.smd", 1, 0.4f, {0, 0, 0}, 4, 4, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {117, 5, "Sword.smd", 1, 0, {1, 1, 1}, 0, kDefaultWord, 9, 0, kDefaultWord, 0, 0, 0, 0},
    {150, 5, "bigrocket_rocket_alien.smd", 1, 0.4f, {0, 0, 0}, 4, 60, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {221, 5, "alien_robotrocket.smd", 1, 0.4f, {0, 0, 0}, 4, 4, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {222, 5, "torpedo.smd", 1, 0.4f, {0, 0, 0}, 2, 81, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {223, 5, "torpedo_alien.smd", 1, 0.4f, {0, 0, 0}, 2, 82, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {230, 5, "city_small.smd", 16, 0.5f, {0, 0, 0}, 4, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 0, 1},
    {231, 5, "sky.smd", 22, 0, {0.4f, 0.4f, 0.4f}, 4, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {270, 5, "bomb.smd", 1, 0.4f, {0, 0, 0}, 4, 89, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {283, 5, "city_medium.smd", 16, 0.5f, {0, 0, 0}, 4, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 0, 1},
    {284, 5, "city_large.smd", 16, 0.5f, {0, 0, 0}, 4, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 0, 1},
    {301, 5, "select.txs", 0, 0, {0, 0.75f, 0.75f}, 0, kDefaultWord, 0, 0, kDefaultWord, 0, 2, 0, 0},
    {304, 5, "vegetation_pine_winter.smd", 23, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 1, 0},
    {305,
     5,
     "vegetation_spruce_winter.smd",
     23,
     1,
     {0, 0, 0},
     2,
     kDefaultWord,
     0,
     0,
     kDefaultWord,
     0,
     0,
     1,
     0},
    {306, 5, "vegetation_acacia.smd", 23, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 1, 0},
    {307, 5, "vegetation_acacia2.smd", 23, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 1, 0},
    {308, 5, "vegetation_acacia_bush.smd", 23, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {309, 5, "vegetation_cactus.smd", 23, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {310, 5, "vegetation_cactus2.smd", 23, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {311, 5, "vegetation_cactus3.smd", 23, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {312, 5, "vegetation_linden.smd", 23, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 1, 0},
    {313, 5, "vegetation_palm.smd", 23, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 1, 0},
    {314, 5, "vegetation_palm2.smd", 23, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 1, 0},
    {315, 5, "vegetation_palm_small.smd", 23, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {316, 5, "vegetation_pine.smd", 23, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 1, 0},
    {317, 5, "vegetation_poplar.smd", 23, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 1, 0},
    {318, 5, "vegetation_spruce.smd", 23, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 1, 0},
    {319, 5, "vegetation_stones1.smd", 1, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {320, 5, "vegetation_stones2.smd", 1, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {321, 5, "vegetation_drytree.smd", 23, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {322, 5, "vegetation_drybush.smd", 23, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {323, 5, "vegetation_bambook.smd", 23, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 1, 0},
    {324, 5, "vegetation_furpalm.smd", 23, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {325, 5, "vegetation_ficuspalm.smd", 23, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 1, 0},
    {326, 5, "vegetation_burdockpalm.smd", 23, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {327, 5, "vegetation_flower1.smd", 23, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {328, 5, "vegetation_flower2.smd", 23, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {329, 5, "vegetation_flower3.smd", 23, 1, {0, 0, 0}, 2, kDefaultWord, 0, 0, kDefaultWord, 0, 0, 1, 0},
    {334, 5, "air_shadow.smd", 26, 0, {0.3f, 0.3f, 0.3f}, 4, kDefaultWord, 0, 1, kDefaultWord, 0, 0, 0, 0},
    {335,
     5,
     "bigrocket_shadow.smd",
     26,
     0,
     {0.3f, 0.3f, 0.3f},
     4,
     kDefaultWord,
     0,
     1,
     kDefaultWord,
     0,
     0,
     0,
     0},
    {374, 5, "select.txs", 0, 0, {0.75f, 0, 0}, 0, kDefaultWord, 0, 0, kDefaultWord, 0, 6, 0, 0},
    {386, 5, "select.txs", 11, 0, {1, 1, 0}, 0, kDefaultWord, 0, 0, kDefaultWord, 0, 2, 0, 0},
    {427, 5, "vegetation_stones1.smd", 1, 1, {0, 0, 0}, 4, 94, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {52, 6, nullptr, 1, 0, {1, 1, 1}, 4, 23, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {103, 6, nullptr, 1, 0, {1, 1, 1}, 4, 30, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {108, 6, nullptr, 1, 0, {1, 1, 1}, 4, 31, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {109, 6, nullptr, 1, 0, {1, 1, 1}, 4, 32, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {114, 6, nullptr, 1, 0, {1, 1, 1}, 4, 33, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {120, 6, nullptr, 1, 0, {1, 1, 1}, 4, 37, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {152, 6, nullptr, 1, 0, {1, 1, 1}, 4, 41, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {166, 6, nullptr, 1, 0, {1, 1, 1}, 4, 67, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {184, 6, nullptr, 1, 0, {1, 1, 1}, 4, 68, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {193, 6, nullptr, 1, 0, {1, 1, 1}, 4, 69, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {200, 6, nullptr, 1, 0, {1, 1, 1}, 4, 78, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {208, 6, nullptr, 1, 0, {1, 1, 1}, 4, 79, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {233, 6, nullptr, 1, 0, {1, 1, 1}, 4, 84, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {240, 6, nullptr, 1, 0, {1, 1, 1}, 4, 85, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {245, 6, nullptr, 1, 0, {1, 1, 1}, 4, 86, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {260, 6, nullptr, 1, 0, {1, 1, 1}, 4, 87, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {264, 6, nullptr, 1, 0, {1, 1, 1}, 4, 88, 0, 0, kDefaultWord, 0, 0, 0, 0},
    // The capital flags of allies of the first and second side (raised by their script set's
    // commands 2 and 3), and the super-weapon's falling body.
    {841, 4, "unit_flag_red.fmd", 35, 0, {0.5f, 0.5f, 0.5f}, 4, 120, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {842, 4, "unit_flag_green.fmd", 35, 0, {0.5f, 0.5f, 0.5f}, 4, 120, 0, 0, kDefaultWord, 0, 0, 0, 0},
    {889, 5, "bigrocket_rocket.smd", 1, 0.4f, {0, 0, 0}, 4, 121, 0, 0, kDefaultWord, 0, 0, 0, 0},
};

// One line of kTracks, also filled by position. It has no kDefaultWord columns: what these rows
// leave open is simply not touched by the second loop.
struct TrackRow {
    int32_t kind;
    const char* skin;
    int32_t material;
    // The life time has to be chosen together with fades, because the fade keys are fixed at 50
    // and 60 and are not scaled. The fading rows all use 60, the time of the last key; kind 458
    // lives 10000000 and has no fade.
    float stepLength, stepWidth, stepDistance, stepLifeTime;
    bool fades;  // step keys 0→1, 50→1, 60→0
    // Says how many of frames are meant, and must be from 0 to 3. The count is needed because
    // frame 0 is a valid entry: kind 300 has count 1 and frame 0, while kind 296 has count 0 and
    // the same zeros in the array.
    int32_t frameCount;
    // Places the row doesn't fill are 0, so a count larger than the numbers written would silently
    // add frame 0 to the list.
    float frames[3];
    // 1 only for the explosion mark, kind 408, which has no animation frames.
    int32_t emitOnCreation;
};

// Tracks, footprints, the explosion mark and the fire arrow's strip (emissive 1, ambient and
// diffuse 0, move type 0, world layer 0). A frame count above 0 makes the steps follow the
// owner's animation frames.
const TrackRow kTracks[] = {
    {296, "lighttank_track.txs", 31, 8, 2, 0, 60, true, 0, {}, 0},
    {297, "lightbot_track.txs", 31, 6, 1.6f, 0, 60, true, 0, {}, 0},
    {298, "lighttank_track.txs", 31, 8, 3, 0, 60, true, 0, {}, 0},
    {299, "robot_track.txs", 31, 18, 9, 40, 60, true, 1, {8}, 0},
    {300, "robot_track.txs", 31, 18, 9, 40, 60, true, 1, {0}, 0},
    {401, "robot_alien_track.txs", 31, 22, 11, 40, 60, true, 1, {9}, 0},
    {402, "robot_alien_track.txs", 31, 22, 11, 40, 60, true, 1, {0}, 0},
    {408, "explosion_mark.txs", 31, 60, 34, 28, 60, true, 0, {}, 1},
    {458, "firearrow.txs", 11, 100, 0.8f, 0, 10000000, false, 0, {}, 0},
    {459, "bullfrog_track_right.txs", 31, 22, 11, 40, 60, true, 3, {1, 41, 61}, 0},
    {460, "bullfrog_track_left.txs", 31, 22, 11, 40, 60, true, 3, {16, 51, 76}, 0},
    {461, "bullfrog_track_right.txs", 31, 10, 5, 20, 60, true, 3, {29, 51, 76}, 0},
    {462, "bullfrog_track_left.txs", 31, 10, 5, 20, 60, true, 3, {11, 41, 61}, 0},
};

}  // namespace

// Writes both tables into bank_, one entry per row. Only the fields named here are set, and the
// kDefaultWord columns rely on what the entry already holds, so the defaults must be in the bank
// before this runs. Running it twice would set the same values again but append a second child 412
// to the swaying vegetation.
void enEffectsFactory::fillGeometryTemplates() {
    for (const GeometryRow& row : kGeometry) {
        // A reference, so that the assignments below reach the bank; a copy would be filled and
        // dropped.
        enEffectsCreationParameters& entry = bank_[row.kind];
        entry.EffectClassType = 2;
        entry.ClassID = row.classID;
        // A ring is drawn with its skin and loads no file.
        if (row.file && row.ringSegment == 0) entry.FileName = row.file;
        entry.Material = row.material;
        // Must come before the transparentBase step, because it sets all three alphas to 1 and
        // writes the emissive colour, which would undo that step.
        effectsbank::SetGreyMaterial(entry, row.grey, row.emissive.x, row.emissive.y, row.emissive.z);
        // For kind 230 diffuse goes from {0.5, 0.5, 0.5, 1} to {0.5, 0.5, 0.5, 0}, and ambient
        // likewise.
        if (row.transparentBase) {
            entry.MaterialColors.diffuse.a = 0.0f;
            entry.MaterialColors.ambient.a = 0.0f;
            // Keeps the emissive alpha and clears only the colour. The three city rows already
            // give black, so this matters only for a row that sets the flag together with an
            // emissive colour.
            entry.MaterialColors.emissive = {0.0f, 0.0f, 0.0f, entry.MaterialColors.emissive.a};
        }
        entry.MoveType = row.moveType;
        if (row.scriptSet != kDefaultWord) entry.ScriptSet = row.scriptSet;
        entry.RelativePosition = row.relativePosition;
        entry.RenderType = row.renderType;
        if (row.activityType != kDefaultWord) entry.ActivityType = row.activityType;
        entry.Geometry.Command = row.command;
        // Kind 301, for example, has file select.txs and ringSegment 2: its FileName is left
        // alone, the skin becomes select.txs, the width 1.5 and the segment length 2.0. Kind 374
        // differs in having segments of 6.
        if (row.ringSegment != 0) {
            entry.Geometry.TextureSkinFileName = row.file;
            entry.Geometry.isInitAsRing = 1;
            entry.Geometry.ringWidth = 1.5f;
            entry.Geometry.segmentLength = static_cast<float>(row.ringSegment);
        }
        // Appends to the list and doesn't replace it, so children already in the entry stay. The
        // child gets a default-built parameter block.
        if (row.vegetation) entry.childEffects.push_back({412, enEffectParameters{}});
    }
    // The strips share class 8 and take their look from a skin, so FileName is not set. ScriptSet
    // and RenderType are not written either and keep the entry's values.
    for (const TrackRow& row : kTracks) {
        enEffectsCreationParameters& entry = bank_[row.kind];
        entry.EffectClassType = 2;
        entry.ClassID = 8;
        entry.Material = row.material;
        effectsbank::SetGreyMaterial(entry, 0.0f, 1.0f, 1.0f, 1.0f);
        entry.MoveType = 0;
        entry.RelativePosition = 0;
        entry.ActivityType = 0;
        entry.Geometry.Command = 0;
        entry.Geometry.TextureSkinFileName = row.skin;
        // An alias into the entry, so the step settings below are stored in the bank directly.
        enDynamicGeometryCreationParams& steps = entry.Geometry.DynamicGeometryParams;
        steps.StepLength = row.stepLength;
        steps.StepWidth = row.stepWidth;
        steps.StepDistance = row.stepDistance;
        steps.StepLifeTime = row.stepLifeTime;
        // The value holds at 1 from time 0 to 50 and reaches 0 at 60, the end of the step's life.
        // stepKeyCount has to match the number of keys written. Without fades, as for kind 458,
        // the keys and their count stay as the entry had them.
        if (row.fades) {
            steps.stepKeys[0] = {0, 1};
            steps.stepKeys[1] = {50, 1};
            steps.stepKeys[2] = {60, 0};
            steps.stepKeyCount = 3;
        }
        // Derived from the count so that the flag and the list can't disagree: kind 459 gives 1
        // with frames 1, 41 and 61, kind 408 gives 0 with an empty list.
        steps.isAnimationDependent = row.frameCount > 0 ? 1 : 0;
        // The count is not checked against the array, so a frameCount above 3 would read past the
        // row's frames. With 0 nothing is copied, and the count stored next marks the list as
        // empty.
        for (int32_t i = 0; i < row.frameCount; ++i) steps.animationFrames[i] = row.frames[i];
        steps.animationFrameCount = row.frameCount;
        steps.isEmitOnCreation = row.emitOnCreation;
    }
}
