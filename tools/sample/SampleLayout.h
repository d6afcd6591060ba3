#pragma once

// The sample data's fixed facts, in one place: the GUID of every object the sample-data tool
// writes, the play map's layout, the loading screen's title, the base colours of the images,
// and the frames the CI map runs. The tool builds from them; the CI map's test checks the game's frame against
// them. The layout is made for the default camera of a viewport, which stands at the world's
// origin looking along +y with +z up, as it does on the CI map; on the play map the camera
// follows the player.

#include "cFoundation/system/cGUID.h"

#include <cmath>
#include <cstdint>

namespace sample {

// The maps of the game object, in the order of its "Maps" list: the front map is the game's
// "Initial Map"; `/map 1` starts the play map, `/map 2` the CI map.
inline constexpr cGUID kFrontMap {0x100, 1};
inline constexpr cGUID kPlayMap {0x100, 2};
inline constexpr cGUID kCiMap {0x100, 3};
inline constexpr int kPlayMapIndex = 1;
inline constexpr int kCiMapIndex = 2;

// The play map's objects; the CI map holds the same ones and its own two.
namespace guid {
inline constexpr cGUID kConcreteTexture {0x101, 1};
inline constexpr cGUID kWoodTexture {0x101, 2};
inline constexpr cGUID kCrateTexture {0x101, 3};
inline constexpr cGUID kSkyTexture {0x101, 4};
inline constexpr cGUID kConcreteMaterial {0x102, 1};
inline constexpr cGUID kWoodMaterial {0x102, 2};
inline constexpr cGUID kCrateMaterial {0x102, 3};
inline constexpr cGUID kSkyMaterial {0x102, 4};
inline constexpr cGUID kRoomMaterialSet {0x103, 1};
inline constexpr cGUID kCrateMaterialSet {0x103, 2};
inline constexpr cGUID kSkyMaterialSet {0x103, 3};
inline constexpr cGUID kRoomMesh {0x104, 1};
inline constexpr cGUID kCrateMesh {0x104, 2};
inline constexpr cGUID kSkyMesh {0x104, 3};
inline constexpr cGUID kRoomModel {0x105, 1};
inline constexpr cGUID kCrateModel {0x105, 2};
inline constexpr cGUID kSkyModel {0x105, 3};
inline constexpr cGUID kSky {0x106, 1};
inline constexpr cGUID kEnvironment {0x107, 1};
inline constexpr cGUID kRoom {0x108, 1};
inline constexpr cGUID kRoomSet {0x109, 1};
inline constexpr cGUID kRoomInstance {0x10A, 1};
inline constexpr cGUID kCrate {0x10B, 1};
inline constexpr cGUID kStartPoint {0x10C, 1};
inline constexpr cGUID kCrateTemplate {0x10F, 1};
inline constexpr cGUID kCrateEntity {0x116, 1};
inline constexpr cGUID kSolidSurface {0x120, 1};
inline constexpr cGUID kSolidSurfaceSet {0x121, 1};
// The wooden patch's fire (sample/SampleMapWriter.h): its collision surface, which the solid
// set holds beside the solid one, the flammable wood, the flame levels, the surface template
// and the point the start heats.
inline constexpr cGUID kWoodSurface {0x120, 2};
inline constexpr cGUID kFlammableWood {0x122, 1};
inline constexpr cGUID kSmallFlame {0x123, 1};
inline constexpr cGUID kLargeFlame {0x123, 2};
inline constexpr cGUID kPatchFire {0x124, 1};
inline constexpr cGUID kFireStartPoint {0x10C, 2};
// The fire particles, in the game's groups so that every map's flames and the player's hose
// share them: the soft round texture and its particle material, the flame, smoke and steam
// systems of the flame levels, and the hose's fog.
inline constexpr cGUID kParticleTexture {0x125, 1};
inline constexpr cGUID kParticleMaterial {0x126, 1};
inline constexpr cGUID kFlameParticles {0x127, 1};
inline constexpr cGUID kSmokeParticles {0x127, 2};
inline constexpr cGUID kSteamParticles {0x127, 3};
inline constexpr cGUID kHoseFogParticles {0x127, 4};
// The taller flames of the patch's large level, and the material the pale particles (smoke,
// steam, fog) blend with, since the fire particle material adds its own orange. The burning
// crate entity's model, in the game's groups (sample/SampleCrateWriter.h): its texture,
// material, material set, mesh, skin and model; and in each map its wood, its flame, its fire
// container template (sample/SampleMapWriter.h) and the CI map's timer that logs its flames.
inline constexpr cGUID kLargeFlameParticles {0x127, 5};
inline constexpr cGUID kMistMaterial {0x126, 2};
inline constexpr cGUID kCrateEntityTexture {0x128, 4};
inline constexpr cGUID kCrateEntityMaterial {0x128, 5};
inline constexpr cGUID kCrateEntityMaterialSet {0x128, 6};
inline constexpr cGUID kCrateEntityMesh {0x128, 1};
inline constexpr cGUID kCrateEntitySkin {0x128, 2};
inline constexpr cGUID kCrateEntityModel {0x128, 3};
inline constexpr cGUID kCrateWood {0x122, 2};
inline constexpr cGUID kCrateFlame {0x123, 3};
inline constexpr cGUID kCrateFire {0x124, 2};
inline constexpr cGUID kCrateFlameTimer {0x10E, 4};
// The player's (sample/SamplePlayerWriter.h).
inline constexpr cGUID kPlayerMesh {0x118, 1};
inline constexpr cGUID kPlayerModel {0x119, 1};
inline constexpr cGUID kPlayerSkin {0x11C, 1};
inline constexpr cGUID kPlayerIdle {0x11A, 1};
inline constexpr cGUID kPlayerWalk {0x11A, 2};
inline constexpr cGUID kPlayerAnimationNames {0x11B, 1};
inline constexpr cGUID kPlayerStateMachine {0x11D, 1};
inline constexpr cGUID kPlayerTemplate {0x11E, 1};
inline constexpr cGUID kPlayerEntity {0x11F, 1};
inline constexpr cGUID kPlayerTexture {0x101, 5};
inline constexpr cGUID kPlayerMaterial {0x102, 5};
inline constexpr cGUID kPlayerMaterialSet {0x103, 4};
// The CI map's own.
inline constexpr cGUID kFrameCount {0x10D, 1};
inline constexpr cGUID kCrateCount {0x10D, 3};
inline constexpr cGUID kQuitTimer {0x10E, 1};
inline constexpr cGUID kFlameCountTimer {0x10E, 2};
// The loading screen's.
inline constexpr cGUID kLoadingTexture {0x110, 1};
inline constexpr cGUID kTitleFontTexture {0x110, 2};
inline constexpr cGUID kLoadingMaterial {0x111, 1};
inline constexpr cGUID kTitleFontMaterial {0x111, 2};
inline constexpr cGUID kLoadingSprite {0x112, 1};
inline constexpr cGUID kTitleFont {0x113, 1};
inline constexpr cGUID kLoadingDialog {0x114, 1};
inline constexpr cGUID kTitleStrings {0x115, 1};
// The game's: the "System Messages" enumeration state machines name their messages by.
inline constexpr cGUID kSystemMessages {0x117, 1};
} // namespace guid

// The game's default loading screen, which is also the one the game object loads behind:
// the game object's own GUID.
inline constexpr cGUID kLoadingScreen {1, 1};
// Its dialog covers the screen with its background; the title is drawn over it in a font
// baked from this file at this height.
inline constexpr const char* kTitle = "QV: Emberlake";
inline constexpr const char* kTitleFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr float kTitleFontHeight = 40.0f; // pixels

// A point in world space, metres.
struct Point {
    float x;
    float y;
    float z;
};

// The room: a box around the camera, its static model (unrotated, at the world's origin) a
// concrete floor of kTileSize tiles at kFloorHeight, the camera's eye height below it, with a
// flat wooden patch lying on it. The floor, the box's sides and its top collide; so does the crate.
inline constexpr Point kRoomMin {-12.0f, -4.0f, -4.0f};
inline constexpr Point kRoomMax {12.0f, 34.0f, 10.0f};
inline constexpr float kFloorHeight = -1.6f;
inline constexpr float kTileSize = 2.0f;
inline constexpr Point kPatchMin {-3.5f, 6.0f, kFloorHeight + 0.01f}; // the patch's near left corner
inline constexpr float kPatchSize = 3.0f;
inline constexpr float kPatchTileSize = 1.5f;
// The patch burns: the map's start heats it at its middle, kFireHeatDelay seconds after the
// start (once the fire manager has built the surfaces), with kFireHeat within kFireHeatRadius,
// whose surplus over kWoodMaxTemp lights it at once as a large flame. Its wood ignites at
// kWoodIgnitionTemp and burns up to kWoodMaxTemp; its flames have kFlameLevels levels.
inline constexpr Point kFireStart {kPatchMin.x + 0.5f * kPatchSize, kPatchMin.y + 0.5f * kPatchSize, kPatchMin.z + 0.1f};
inline constexpr float kFireHeatDelay = 0.5f; // seconds
inline constexpr float kFireHeat = 150.0f;
inline constexpr float kFireHeatRadius = 0.5f;
inline constexpr float kWoodIgnitionTemp = 10.0f;
inline constexpr float kWoodCooldownRate = 5.0f;
inline constexpr float kWoodMaxTemp = 100.0f;
// A burning node spreads or grows a level kWoodSpreadDelay after it last did, or after water
// last reached it: longer than the 2 s its container takes between two updates of a node
// 10 to 20 m from the camera, so a node under the hose does not grow back between them.
inline constexpr float kWoodSpreadDelay = 2.5f; // seconds
inline constexpr int kFlameLevels = 2;
// The crate: a cube of kCrateHalfSize about kCrateCentre, standing on the floor.
inline constexpr float kCrateHalfSize = 0.5f;
inline constexpr Point kCrateCentre {1.6f, 7.0f, kFloorHeight + kCrateHalfSize};
// The crate entity of the "Crate" template: a second crate, a dynamic one, standing by the
// patch's edge (kCrateEntityCentre) so that the patch's fire sets it burning.
inline constexpr const char* kCrateTemplateName = "Crate";
// The player: the play map's entity "Player" of the game's "Player" template, its capsule's
// centre at kPlayerStart facing +y. It walks by its walk animation's root motion at
// kPlayerWalkSpeed, scaled by how far the keys (W, A, S, D) or the left stick are pushed,
// toward where they point as its camera sees it (W: away from the camera, A: to its left);
// the first viewport's camera follows it, no nearer than kCameraNearest.
inline constexpr const char* kPlayerName = "Player";
inline constexpr const char* kPlayerStateMachineName = "PlayerSM";
inline constexpr float kPlayerRadius = 0.5f;
inline constexpr float kPlayerHalfHeight = 0.5f; // of the capsule's straight part
inline constexpr float kPlayerStandingHeight = kPlayerRadius + kPlayerHalfHeight;
inline constexpr Point kPlayerStart {0.0f, 2.0f, kFloorHeight + kPlayerStandingHeight};
inline constexpr float kPlayerWalkSpeed = 3.0f; // metres per second
inline constexpr float kCameraNearest = 3.0f; // metres
// The player's hose: while Space, the controller's first button or the game's variable
// "Hose Held" is held, the player's machine casts a ray of kHoseReach from its "Nozzle" node
// (kNozzleAhead before the capsule's centre, kNozzleHeight above it), kHosePitch below its
// facing, so that it meets the floor about 4 m before the player (a player a metre or two
// from a burning patch hoses its middle), waters where it hits with kHoseWater a frame
// within kHoseWaterRadius (from the patch's middle the whole patch and the crate by it: a
// fully burning patch goes out in about 20 seconds), counts the
// hit in "Hose Hits", and sprays the hose fog along the ray to the floor. Pressing starts the
// looping "Hose" sound on the player's sound channel kHoseSoundChannel, from the player, and
// keeps the seconds it answers in "Hose Sound"; releasing stops the channel ("Hose On" holds
// whether it plays); the maps play
// the looping "Ambience" from their start. The tool writes the sounds' waves: mono, 16-bit
// samples at kSoundRate, stored as the 4-bit ADPCM the voices play.
namespace guid {
inline constexpr cGUID kHoseSound {0x140, 1};
inline constexpr cGUID kAmbientSound {0x140, 2};
inline constexpr cGUID kHoseHeld {0x141, 1};
inline constexpr cGUID kHoseOn {0x141, 2};
inline constexpr cGUID kHoseHits {0x141, 3};
inline constexpr cGUID kHoseSoundSeconds {0x141, 4};
inline constexpr cGUID kHoseOnTimer {0x142, 1};
inline constexpr cGUID kHoseOffTimer {0x142, 2};
} // namespace guid
inline constexpr const char* kHoseHeldName = "Hose Held";
inline constexpr const char* kHoseOnName = "Hose On";
inline constexpr const char* kHoseHitsName = "Hose Hits";
inline constexpr const char* kHoseSoundSecondsName = "Hose Sound";
inline constexpr int kHoseSoundChannel = 0;
inline constexpr const char* kNozzleName = "Nozzle";
inline constexpr float kNozzleAhead = 0.4f;
inline constexpr float kNozzleHeight = 0.3f;
inline constexpr float kHosePitch = -20.0f; // degrees
inline constexpr float kHoseReach = 8.0f; // metres
inline constexpr float kHoseWater = 0.45f;
inline constexpr float kHoseWaterRadius = 2.0f; // metres
// The hose's jet (sample/SampleWaterDropWriter.h): every frame the hose is held the player's
// machine spawns a "Water Drop" from the nozzle at kWaterDropSpeed along the ray, its segment
// of the pale-blue "Water" stream (kWaterColour) running back to the nozzle and fading with
// its age over kWaterDropOpaqueSeconds and kWaterDropFadeSeconds; where the drop collides it
// is destroyed. A drop is a small cube of kWaterDropHalfSize.
namespace guid {
inline constexpr cGUID kWaterMaterial {0x126, 3};
inline constexpr cGUID kWaterStreamParticles {0x127, 6};
inline constexpr cGUID kWaterDropMaterial {0x129, 1};
inline constexpr cGUID kWaterDropMaterialSet {0x129, 2};
inline constexpr cGUID kWaterDropMesh {0x129, 3};
inline constexpr cGUID kWaterDropSkin {0x129, 4};
inline constexpr cGUID kWaterDropModel {0x129, 5};
inline constexpr cGUID kWaterDropStateMachine {0x11D, 2};
inline constexpr cGUID kWaterDropTemplate {0x11E, 2};
} // namespace guid
inline constexpr const char* kWaterDropName = "Water Drop";
inline constexpr const char* kWaterMaterialName = "Water";
inline constexpr uint32_t kWaterColour = 0xA8D8F8; // a pale blue
inline constexpr float kWaterDropSpeed = 12.0f; // metres per second
inline constexpr float kWaterDropHalfSize = 0.04f; // metres
inline constexpr float kWaterDropOpaqueSeconds = 0.15f;
inline constexpr float kWaterDropFadeSeconds = 0.35f;
inline constexpr const char* kHoseSoundName = "Hose";
inline constexpr const char* kAmbientSoundName = "Ambience";
inline constexpr int kSoundRate = 22050; // samples a second
inline constexpr float kHoseSoundSeconds = 1.0f;
inline constexpr float kAmbientSoundSeconds = 4.0f;
// On the CI map the player stands beyond the patch facing back towards the camera (heading
// kCiPlayerHeading), out of the lines from the camera to the frame's probes, its hose
// hitting the patch's middle (kCiHoseAim), from where the water reaches the whole patch and
// what burns at its edges.
inline constexpr Point kCiHoseAim {kPatchMin.x + 0.5f * kPatchSize, kPatchMin.y + 0.5f * kPatchSize, kFloorHeight};
inline constexpr float kCiPlayerHeading = 180.0f; // degrees
// Where the CI player stands: the nozzle's ray, kHosePitch below level, meets the floor at
// kCiHoseAim, the player kNozzleAhead behind the nozzle facing kCiPlayerHeading.
inline Point CiPlayerStart()
{
    constexpr float kDegreesToRadians = 0.017453292f;
    const float nozzleHeight = kPlayerStandingHeight + kNozzleHeight;
    const float back = nozzleHeight / std::tan(-kHosePitch * kDegreesToRadians) + kNozzleAhead;
    const float heading = kCiPlayerHeading * kDegreesToRadians; // facing (-sin h, cos h)
    return {kCiHoseAim.x - back * -std::sin(heading), kCiHoseAim.y - back * std::cos(heading),
        kFloorHeight + kPlayerStandingHeight};
}
// The sky: a box of kSkyHalfSize about its viewer, seen from inside.
inline constexpr float kSkyHalfSize = 50.0f;

// The images' base colours, 0xRRGGBB; each image varies its brightness about it, not its hue.
inline constexpr uint32_t kConcreteColour = 0x969692;
inline constexpr uint32_t kWoodColour = 0xAA6E3C;
inline constexpr uint32_t kCrateColour = 0x608240;
inline constexpr uint32_t kSkyColour = 0x6EA0DC;
inline constexpr uint32_t kLoadingColour = 0xC8561E; // embers
inline constexpr uint32_t kPlayerColour = 0xD8C020; // a yellow fire suit

// The CI map's fire: as the patch is lit (kFireHeatDelay after the start) the map also heats
// the middles of its four quarters (its points kCiFireSeeds) with kCiFullFireHeat each, whose
// surplus over the wood's top temperature lights each at the large level, so that the patch
// is a full fire within seconds (at least kCiFullFireFlames flames, the crate's among them).
// After kCiFlameFrames it logs the flames; from kCiHoseOnFrames to kCiHoseOffFrames (25
// seconds) its timers hold the player's hose ("Hose Held" 1), which puts the whole fire out,
// and before quitting it logs the flames left (of every fire kind), how many were put out and
// how often the hose hit. The hose goes off well before the end: a node put out counts among
// the flames until its flame has faded and its container's next update has let it go (up to
// two seconds).
inline constexpr float kCiFullFireHeat = 2000.0f;
inline constexpr cGUID kCiFireSeeds[] = {{0x10C, 3}, {0x10C, 4}, {0x10C, 5}, {0x10C, 6}};
inline constexpr int kCiFullFireFlames = 8;
inline constexpr int kCiFlameFrames = 90; // 3 seconds at the default 30 updates a second
inline constexpr int kCiHoseOnFrames = kCiFlameFrames + 1;
inline constexpr int kCiHoseOffFrames = kCiFlameFrames + 25 * 30;
// A frame a second into the hose's hold, when its jet runs from the nozzle to the patch.
inline constexpr int kCiJetFrames = kCiHoseOnFrames + 30;
// The CI map quits after its timer's kCiFrames-th update, which the timer's Log line counts.
inline constexpr int kCiFrames = kCiHoseOffFrames + 90;
inline constexpr const char* kCiLogLine = "CI map: quitting after its map frames";
// The front map's log lines, around its handing over to the play map.
inline constexpr const char* kFrontStartedLogLine = "Front map started.";
inline constexpr const char* kFrontEndedLogLine = "Front map ended.";
inline constexpr const char* kCiFlamesLogLine = "CI map: flames on the patch";
inline constexpr const char* kCiFlamesLeftLogLine = "CI map: flames left at the end";
inline constexpr const char* kCiExtinguishedLogLine = "CI map: flames put out";
inline constexpr const char* kCiHoseHitsLogLine = "CI map: hose hits";
// "Hose Sound" as the last press left it: the hose sound's length, kHoseSoundSeconds.
inline constexpr const char* kCiHoseSoundLogLine = "CI map: hose sound seconds";

// The CI map's save game, before the patch is lit: after kCiCaptureFrames a timer sets the
// map's "Saved" to 1 and captures the game into capture buffer kCiSaveBuffer of the game's one
// profile; after kCiRestoreFrames another sets it to 2 and restores that capture, which puts
// the map's variables ("Saved", "Map Frames") and timers back as they were at the capture, so
// that the frames between run again (kCiRestoredFrames of them). The capture holds the
// restore's timer too, running: the game counts its restores in "Restores" (its
// "OnGameRestored" adds one, after the restore has put the count back), and the map restores
// only while that is 0. After kCiSaveLogFrames of its own timer the map logs "Saved" and
// whether the buffer holds a capture.
namespace guid {
inline constexpr cGUID kSaved {0x10D, 2};
inline constexpr cGUID kCaptureTimer {0x10E, 6};
inline constexpr cGUID kRestoreTimer {0x10E, 7};
inline constexpr cGUID kSaveLogTimer {0x10E, 8};
inline constexpr cGUID kRestores {0x143, 1};
} // namespace guid
inline constexpr const char* kSavedName = "Saved";
inline constexpr const char* kRestoresName = "Restores";
inline constexpr int kCiSaveBuffer = 0;
inline constexpr int kCiCaptureFrames = 4;
inline constexpr int kCiRestoreFrames = 8;
inline constexpr int kCiSaveLogFrames = 10;
// Taken at the start of the frame after the capture's request, before any timer runs, and
// restored at the start of the frame after the restore's.
inline constexpr int kCiRestoredFrames = kCiRestoreFrames - kCiCaptureFrames;
inline constexpr const char* kCiSavedLogLine = "CI map: saved after restore";
inline constexpr const char* kCiCaptureAvailableLogLine = "CI map: capture available";

// The burning crate entity: a cube of kCrateHalfSize standing on the floor at the wooden
// patch's +x edge, over the patch's rim by kCrateOverPatch so that the flames of the patch's
// edge reach its fire nodes: kCrateFireNodes leaves, two low on its side towards the patch
// and one on its top, each in the dynamic-object fire's node names (kCrateFlameNodeName and
// two characters).
// Its wood lights at kCrateIgnitionTemp. The CI map logs its flames after kCiFlameFrames.
inline constexpr float kCrateOverPatch = 0.5f;
inline constexpr Point kCrateEntityCentre {kPatchMin.x + kPatchSize + kCrateHalfSize - kCrateOverPatch,
    kPatchMin.y + 0.5f * kPatchSize, kFloorHeight + kCrateHalfSize};
inline constexpr int kCrateFireNodes = 3;
inline constexpr const char* kCrateFlameNodeName = "Flame";
inline constexpr float kCrateIgnitionTemp = 0.5f;
inline constexpr const char* kCiCrateFlamesLogLine = "CI map: flames on the crate";
// The same count as the crate entity's fire container gives it.
inline constexpr const char* kCiCrateContainerFlamesLogLine = "CI map: crate flames";
// The CI player's distance on the ground plane to the crate entity, at kCiFlameFrames.
inline constexpr const char* kCiPlayerToCrateLogLine = "CI map: player to crate";
// The CI player's heading as its own forward axis gives it (kCiPlayerHeading), at kCiFlameFrames.
inline constexpr const char* kCiPlayerHeadingLogLine = "CI map: player heading";
// The active entities of the "Crate" template before quitting, counted into "Crates": the
// crate entity alone.
inline constexpr const char* kCiCratesLogLine = "CI map: crates";
inline constexpr const char* kCrateCountName = "Crates";

// The CI map's thrown crate: kCiShotFrames into the map a timer throws an entity of the game's
// crate model from kShotStart, in view of the default camera, at kShotSpeed along the point's
// heading and pitch, each turned at random by up to its spread. It flies as a projectile
// (sphere of kCrateHalfSize, falling under the map's gravity), lands on the floor right of
// the crate and stays there. Its rumble shakes player 1's camera from the throw for
// kShotShakeSeconds, fading with time and with distance up to kShotShakeRadius: through the
// flight, and well before the fire's frames.
namespace guid {
inline constexpr cGUID kShotTemplate {0x10F, 2};
inline constexpr cGUID kShotStartPoint {0x10C, 3};
inline constexpr cGUID kShotTimer {0x10E, 5};
} // namespace guid
inline constexpr const char* kShotTemplateName = "Thrown Crate";
inline constexpr int kCiShotFrames = 20;
inline constexpr Point kShotStart {5.0f, 15.0f, 3.0f};
inline constexpr float kShotHeading = 180.0f; // degrees: towards the camera
inline constexpr float kShotPitch = 20.0f; // degrees, up
inline constexpr float kShotSpeed = 4.0f; // metres per second
inline constexpr float kShotHeadingSpread = 15.0f; // degrees
inline constexpr float kShotPitchSpread = 10.0f; // degrees
inline constexpr float kShotShakeSeconds = 1.5f;
inline constexpr float kShotShakeRadius = 30.0f; // metres

// The round on the play and CI maps (sample/SampleRoundWriter.h): the keys shown for
// kKeysSeconds from the start, the flames counted while anything burns, and once the last
// flame goes the time taken ("^" marks: minutes, tens of seconds, seconds) and how to play
// again, which restarts the game on the same map. The end is logged with the seconds taken.
namespace guid {
inline constexpr cGUID kRoundFontTexture {0x170, 1};
inline constexpr cGUID kRoundFontMaterial {0x171, 1};
inline constexpr cGUID kRoundFont {0x172, 1};
inline constexpr cGUID kRoundStrings {0x173, 1};
inline constexpr cGUID kKeysDialog {0x174, 1};
inline constexpr cGUID kFlamesDialog {0x174, 2};
inline constexpr cGUID kFireOutDialog {0x174, 3};
// A dialog or a string table is a file of its own, which every map that names its GUID
// shares, and a script or a text names an element of it by the handle the element took when
// it was written: each map's round writes its own, the second word of the GUID above moved
// on by kRoundFilesPerMap times the map GUID's.
inline constexpr uint32_t kRoundFilesPerMap = 3;
constexpr cGUID OfMap(const cGUID& roundFile, const cGUID& map)
{
    return cGUID(roundFile.word0, roundFile.word1 + kRoundFilesPerMap * map.word1);
}
inline constexpr cGUID kRoundTimer {0x175, 1};
inline constexpr cGUID kKeysTimer {0x175, 2};
inline constexpr cGUID kRoundSeconds {0x176, 1};
inline constexpr cGUID kRoundBurning {0x176, 2};
inline constexpr cGUID kRoundOver {0x176, 3};
inline constexpr cGUID kRoundFlames {0x176, 4};
} // namespace guid
inline constexpr const char16_t* kKeysText = u"W A S D walk \u00B7 Space hose";
inline constexpr const char16_t* kFlamesText = u"Flames: ^";
inline constexpr const char16_t* kFireOutText = u"The fire is out \u2014 ^:^^";
inline constexpr const char16_t* kPlayAgainText = u"Press Space to play again";
inline constexpr float kKeysSeconds = 6.0f;
inline constexpr float kRoundFontHeight = 28.0f; // pixels
inline constexpr const char* kFireOutLogLine = "The fire is out, seconds taken";

} // namespace sample
