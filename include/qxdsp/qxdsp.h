// QXDSP: six fixed-point effects on a stereo stream, run by the library itself, by a hardware DSP, or by
// a simulation of that DSP. This header is the whole interface, for C and for C++.
//
// A host's life with the library:
//
//     QXDSPAPI_Initialize
//     QXDSPAPI_IsInputFormatSupported, QXDSPAPI_IsOutputFormatSupported, QXDSPAPI_SetIOFormat
//     QXDSPAPI_CreateComponent     for each effect
//     QXDSPAPI_SetParameter        for each setting, now or at any later time
//     QXDSPAPI_Process             for each block, on the audio thread
//     QXDSPAPI_DisposeComponent    for each effect
//     QXDSPAPI_Free
//
// Threads. QXDSPAPI_Process belongs to the audio thread: it does not allocate, lock, wait or trace. All
// other calls belong to the control side. They may come from any thread, but one at a time per instance,
// and they may overlap QXDSPAPI_Process; some wait for the running block to end. Nothing else may run on
// an instance during QXDSPAPI_Free. Instances are independent of each other but for one thing: SCal's white
// and pink noise, as test or analysis signal, comes from one generator for the whole process, which the
// noise of every instance moves on, on the host path and in a simulated DSP alike, without a lock. Its seed
// is 1 when the library is loaded, and 1 again whenever an instance in simulation mode starts its simulated
// DSP. No call throws.
//
// Payloads. Settings and data travel as packed little-endian bytes without alignment. Each id below lists
// its fields in order: u8, u16, i16, u32, i32, f32, f64, and "on", a u8 that counts as 1 unless it is 0.
// A payload that is too short, or that holds an index out of range, is refused whole: the result is 0 and
// nothing changes. A filter that cannot be designed, or would be unstable, passes the signal unchanged.
// So does one whose corner lies so far below audio (a few hertz at 48 kHz) that its 24-bit coefficients
// would run away or miss the design by more than 1 dB at 1 kHz, except that such a high shelf applies its
// gain and such a low-pass or band-pass passes nothing; it reads back as that flat section.
// Gains end just below 4 (+12 dB).
#ifndef QXDSP_QXDSP_H
#define QXDSP_QXDSP_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32) && defined(QXDSP_BUILDING_LIBRARY)
#define QXDSP_API __declspec(dllexport)
#elif defined(_WIN32)
#define QXDSP_API
#else
#define QXDSP_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

// ---- Instances ------------------------------------------------------------------------------------

typedef struct DspApiContext DspApiContext;

// Without flags the library processes the audio itself: the host path.
//
// With InitFlag_Hardware the settings go to a DSP, shortly after they are made, and QXDSPAPI_Process leaves
// the samples alone. Adding InitFlag_Simulate puts a simulated DSP in its place, through which
// QXDSPAPI_Process runs the samples; it needs the platform "iSST" and, like the real one, an "oepid:" option
// or HostType_TraceLog. A DSP starts disabled (see ApiParamId_IsEnabled) and always runs Voice, Surround,
// Detail, Bass, AutoLevel and SCal in this order, whatever slots they are in.
enum InitFlag { InitFlag_Hardware = 1, InitFlag_Simulate = 2 };

enum HostTypeValue {
    HostType_Default = 0,   // as is every value not listed here
    HostType_TraceLog = 3,  // traces to the debugger and the log pipe, if one is served or the registry asks
    HostType_PresetManager = 4  // with InitFlag_Hardware: keeps the DSP words instead of sending them
};

// Tells the host of trouble with the DSP, during QXDSPAPI_Initialize and QXDSPAPI_Free: (0, -1, text) for a
// step that failed, (-1, -1, NULL) when start-up ends without an Intel or AMD DSP. The instance stays usable.
typedef void (*HostErrorCallback)(void* context, int32_t code, int32_t detail, const char* message);

// Creates an instance. Returns NULL only when memory runs out.
//
// PlatformName  "iSST" for the audio DSP of an Intel or AMD processor; anything else means the USB board.
// CommandLine   UTF-8 options, separated by blanks:
//                 presetver:N   Pass "presetver:1048584" or higher. Lower values, and none, select the FIR
//                               design and tap order of old presets, which bend SCal's response by a few dB.
//                 oepid:ID      the output endpoint whose DSP is meant; ID is or ends in a braced GUID
//                 iepid:ID      the input endpoint
//                 ohid:ID       the audio device, on systems that keep the tuning in its registry key
//                 hardwareOnly:true
// Callback      may be NULL.
QXDSP_API DspApiContext* QXDSPAPI_Initialize(uint32_t Flags, const char* PlatformName,
                                             const char* CommandLine, HostErrorCallback Callback,
                                             void* CallbackContext, uint32_t HostType);

// Sends what is still pending to the DSP and frees the instance. Dispose of its components first. On an Intel
// or AMD DSP each of those last sends waits the collecting delay first, as every send does: 20 ms unless the
// registry's DSPSetParameterDelayMs says otherwise, and never more than 1000 ms, so that this returns within
// about two delays.
QXDSP_API void QXDSPAPI_Free(DspApiContext* Instance);

// Call now and then if you read ApiDataId_SendRate.
QXDSP_API void QXDSPAPI_OnIdle(DspApiContext* Instance);

// ---- Formats and blocks ---------------------------------------------------------------------------

typedef struct IoFormat {
    uint32_t ChannelCount;
    uint32_t ChannelMask;  // the Windows speaker mask
    uint32_t FrameCount;   // of the current block
    uint32_t SampleRate;
    uint8_t ChannelSlot[8];    // per channel, its slot: FL, FR, FC, LFE, BL, BR, SL, SR are 0 to 7
    uint8_t SpeakerNumber[8];  // per slot, the mask bit of its speaker plus 1, or 0
} IoFormat;

typedef struct ChannelBuffers {
    int32_t** Planes;       // left and right; a sample has its 24 bits in bits 8 to 31
    uint32_t ChannelCount;  // not read: the formats give the sizes
    uint32_t FrameCount;    // not read
    uint32_t Status;        // set to 0 when a test signal replaces the input
    uint32_t Reserved;
} ChannelBuffers;

enum FormatResult {
    FormatResult_Accepted = 0,
    FormatResult_InputRewritten = 1,
    FormatResult_OutputRewritten = 2
};

// Accept every format of two channels, and rewrite any other to stereo. They return a FormatResult.
QXDSP_API int32_t QXDSPAPI_IsInputFormatSupported(DspApiContext* Instance, IoFormat* Format);
QXDSP_API int32_t QXDSPAPI_IsOutputFormatSupported(DspApiContext* Instance, IoFormat* Format);

// Stores the formats and returns 0. Call it before the soft-mute settings, which use its sample rate.
QXDSP_API int32_t QXDSPAPI_SetIOFormat(DspApiContext* Instance, const IoFormat* In, const IoFormat* Out);

// Processes Out->FrameCount frames, any number of them, in place. There must always be two planes; further
// ones are left alone. A block that meets the creation or disposal of a component passes untouched.
QXDSP_API void QXDSPAPI_Process(DspApiContext* Instance, ChannelBuffers* Buffers, const IoFormat* In,
                                const IoFormat* Out);

// ---- Components -----------------------------------------------------------------------------------

enum ComponentTypeValue {
    ComponentType_Bass = 0,
    ComponentType_Voice = 1,
    ComponentType_Detail = 2,
    ComponentType_Surround = 3,
    ComponentType_AutoLevel = 4,
    ComponentType_SCal = 5
};

// A ComponentId is a slot. On the host path, slots 0 to 3 each work on a copy of the signal and their output
// is added to it; slots 4 and 5 then work in place; higher slots are not run. These are the slots that give
// the order of the DSP.
enum ComponentIdValue {
    ComponentId_All = -1,  // for QXDSPAPI_Clear
    ComponentId_Voice = 0,
    ComponentId_Surround = 1,
    ComponentId_Detail = 2,
    ComponentId_Bass = 3,
    ComponentId_AutoLevel = 4,
    ComponentId_SCal = 5,
    ComponentId_Last = 99
};

// Puts a new, disabled effect into a slot, and frees the one that was there. Its filters and times are
// designed for SampleRate. A type or slot out of range creates nothing.
QXDSP_API void QXDSPAPI_CreateComponent(DspApiContext* Instance, int32_t ComponentType, int32_t ComponentId,
                                        uint32_t SampleRate, uint32_t RecordSampleRate);

// Frees the effect in a slot. ComponentType must be one of the six.
QXDSP_API void QXDSPAPI_DisposeComponent(DspApiContext* Instance, int32_t ComponentType, int32_t ComponentId);

// Host path: the effect forgets the signal so far, at its next block. See also ApiParamId_CleanBuffers.
QXDSP_API void QXDSPAPI_Clear(DspApiContext* Instance, int32_t ComponentId);

// ---- Settings and data ----------------------------------------------------------------------------

// Changes one setting: an ApiParamId, or an id of the effect in the slot. Channel is not used.
// Returns the number of bytes taken from Data; 0 for an unknown id, an empty slot or a refused payload.
QXDSP_API uint32_t QXDSPAPI_SetParameter(DspApiContext* Instance, int32_t ComponentId, int32_t ParamId,
                                         int32_t Channel, const uint8_t* Data, int32_t DataSize);

// The linear gain ahead of the effects. It starts at 0.5 on the host path and at 1 on a DSP.
QXDSP_API void QXDSPAPI_SetInputGain(DspApiContext* Instance, float Gain);

// Makes one request: an ApiDataId, or a data id of the effect in the slot. Each id is described as
// "request -> answer". OutData must have room for the answer. Returns the number of bytes written.
QXDSP_API uint32_t QXDSPAPI_ReadWriteData(DspApiContext* Instance, int32_t ComponentId, int32_t DataId,
                                          const uint8_t* InData, uint32_t InSize, uint8_t* OutData);

// The instance's own settings; ComponentId is ignored. Those marked DSP have no effect on the host path.
enum ApiParamId {
    ApiParamId_IsEnabled = -2,          // on: run the effects; starts on for the host path, off for a DSP
    ApiParamId_OutputLevel = -4,        // f32 linear; DSP
    ApiParamId_OutputGain = -5,         // f32 linear, after the effects
    ApiParamId_BypassAll = -18,         // on: pass blocks untouched
    ApiParamId_NoBulkCut = -19,         // on: leave the bulk cut out
    ApiParamId_InputGain = -22,         // f32 linear, as QXDSPAPI_SetInputGain
    ApiParamId_BulkCut = -24,           // f32 dB: the gain while not enabled; the host path starts at -4.8
    ApiParamId_SoftMuteTimeMs = -27,    // f32 ms; DSP
    ApiParamId_SoftMuteMinGain = -28,   // f32 linear: the muted gain; 0 counts as 0.001; DSP
    ApiParamId_DisableInputGain = -29,  // on: use an input gain of 1; DSP
    ApiParamId_SoftMuteMaxGain = -31,   // f32 linear; DSP
    ApiParamId_SoftMuteType = -32,      // u32 SoftMuteTypeValue; DSP
    ApiParamId_CleanBuffers = -33       // u32, any value: all effects forget the signal so far; DSP
};

enum SoftMuteTypeValue {
    SoftMuteType_Gain = 0,
    SoftMuteType_Crossfade = 1  // to the unprocessed signal
};

// The instance's own requests; ComponentId is ignored. What is read from the DSP is 0 when there is none.
enum ApiDataId {
    ApiDataId_SendRate = -16,         // -> f64: four times the sends per second that the transport manages
    ApiDataId_ParameterList = -24,    // nothing -> u32 count; i32 n -> up to n ParameterListEntry
    ApiDataId_StoredValues = -25,     // u32 DSP parameter, i32 n -> n u32; 0 beyond the words that are stored
    ApiDataId_Mute = -30,             // on -> nothing: starts the DSP's ramp down or up
    ApiDataId_SoftMuteIsMuted = -31,  // -> u8
    ApiDataId_ModuleVersion = -32,    // -> 4 u8: a.b.c.d
    ApiDataId_DSPCycleCount = -33,    // -> u32 clock ticks that the last block took
    ApiDataId_DSPFrameCount = -34,    // -> u32 frames of the last block
    ApiDataId_ProcessedFirstBuffer = -35,   // -> u8
    ApiDataId_InputLevelMeters = -36,       // -> 2 f32: left, right peak: 0 to 1, or -1 for a full-scale -1
    ApiDataId_OutputLevelMeters = -37,      // -> 2 f32
    ApiDataId_CaptureLevelMeters = -38,     // on -> nothing: runs the meters
    ApiDataId_BytesQueued = -39,            // NULL -> u32 bytes queued for the DSP; u32 -> nothing: sets it
    ApiDataId_BytesRead = -40,              // the same for the bytes read from the DSP
    ApiDataId_SetParamBytesReceived = -41,  // u32 -> nothing: sets the DSP's own count
    ApiDataId_SetParamBytesSent = -42,      // u32 -> nothing
    ApiDataId_ParamBytesReceived = -43,     // -> 3 u32: the count, the clock at its first and last byte
    ApiDataId_ParamBytesSent = -44          // -> 3 u32
};

typedef struct ParameterListEntry {
    const char* Name;  // empty until stored; valid until it is stored again or the instance is freed
    uint32_t ParamId;
    uint32_t WordCount;  // stored words
} ParameterListEntry;

// ---- The effects ----------------------------------------------------------------------------------

// Fields that several effects share:
//
//   pass      f32 Hz, f32 Q
//   bell      f32 Hz, f32 Q, f32 dB. A high shelf takes a slope in place of Q. A low shelf turns over
//             at twice the frequency given.
//   section   5 f32: b0, b1, b2, a1, a2 as last designed, or zeros
//
// A compressor has six settings, each one f32. Its gain falls with the Attack time (ms) while the compressed
// peak level is above Target (dB), and rises with the Release time (ms) otherwise, between MinGain and
// MaxGain (dB, both 0 at first). The peak level decays with the EnvDecay time (ms).
//
// The ids named LegacyLevel set the level on DSP modules up to 1.1.19.5, and are ignored everywhere else.
enum EffectParam {
    EffectParam_Enable = -6,  // on
    EffectParam_Lock = -9,    // on: a DSP runs the effect even while ApiParamId_IsEnabled is off
    EffectParam_Level = -12   // f32 linear; starts at 1 for AutoLevel and SCal, at 0 for the others
};

// Spectrum taps, on the host path. An effect has them in pairs, with two data ids per pair:
//
//   enable    u8 tap (0 or 1), on -> nothing
//   spectrum  u8 tap, u8 ignored, on (integrate over each band, else take its centre), u32 FFT size,
//             i32 SpectrumResolution -> const float* bands, u8 0
//
// The FFT size is a power of two from 4 to 2^20 and below twice the sample rate; the newest half as many
// samples are analysed. Any other size, twice a sample rate that is a power of two among them, is refused and
// leaves the bands as they were. The bands are linear powers and stay valid until the next request or the
// effect's disposal. A tap that is not asked for a second stops taking samples until the next request.
enum SpectrumResolution {
    SpectrumResolution_Octave = 1,            // 11 bands from 15.6 Hz; also for any value not listed
    SpectrumResolution_Third = 3,             // 34 bands
    SpectrumResolution_Sixth = 6,             // 69 bands
    SpectrumResolution_Twelfth = 12,          // 138 bands
    SpectrumResolution_TwentyFourth = 24,     // 277 bands from 8.04 Hz
    SpectrumResolution_FortyEighth = 48,      // 555 bands
    SpectrumResolution_TwentyFourthCut = -24  // 271 bands from 9.56 Hz
};

// Voice: low-pass, high-pass, level, compressor. It has no data ids.
enum VoiceParam {
    VoiceParam_LegacyLevel = 1,
    VoiceParam_EnableComp = 7,  // on
    VoiceParam_CompTarget = 8,
    VoiceParam_CompEnvDecay = 9,
    VoiceParam_CompAttack = 10,
    VoiceParam_CompRelease = 11,
    VoiceParam_CompMinGain = 12,
    VoiceParam_CompMaxGain = 13,
    VoiceParam_LPass = 14,    // pass, on
    VoiceParam_HPass = 15,    // pass, on
    VoiceParam_IsStereo = 16  // on: each channel by itself; off: their mean, to both
};

// Surround widens the image in one of two ways. The first subtracts the shelved mean of the channels from
// both and may add an echo. The second cross-feeds and compresses the channels and adds eight bands from
// 100 Hz to 15 kHz, each with a short delay of its own. It has no data ids.
enum SurroundParam {
    SurroundParam_LegacyLevel = 1,
    SurroundParam_Width = 2,         // f32 dB
    SurroundParam_LSFilt1 = 4,       // bell: low shelf of the first way
    SurroundParam_LSFilt2 = 6,       // bell
    SurroundParam_HSFilt1 = 8,       // bell: high shelf of the first way
    SurroundParam_HSFilt2 = 10,      // bell
    SurroundParam_EnableDelay = 11,  // on
    SurroundParam_Delay = 12,        // f32 ms: the echo, up to 560 samples; the bands lie around it, up to 48
    SurroundParam_DelayGain = 13,    // f32 dB, of the echo and of each band
    SurroundParam_EnableSurround2 = 18,  // on: the second way
    SurroundParam_EnableBandComp = 19,   // on
    SurroundParam_CompTarget = 20,       // these six serve the channels and the bands
    SurroundParam_CompEnvDecay = 21,
    SurroundParam_CompAttack = 22,
    SurroundParam_CompRelease = 23,
    SurroundParam_CompMinGain = 24,
    SurroundParam_CompMaxGain = 25
};

// Detail: low shelf, compressor, level.
enum DetailParam {
    DetailParam_LegacyLevel = 1,
    DetailParam_LShelf = 2,      // bell, on
    DetailParam_EnableComp = 7,  // on
    DetailParam_CompTarget = 8,
    DetailParam_CompEnvDecay = 9,
    DetailParam_CompAttack = 10,
    DetailParam_CompRelease = 11,
    DetailParam_CompMinGain = 12,
    DetailParam_CompMaxGain = 13
};

enum DetailData {
    DetailData_LShelf = 0,   // -> section
    DetailData_CompGain = 5  // -> 2 f32 linear: left and right
};

// Bass has three stages, and is silent while all are off: BF plays the signal an octave lower, VB makes
// harmonics of the low band, and Master shapes the result. What a stage's gain lacks of 1 is filled up with
// the dry signal at the input of the next stage.
enum BassParam {
    BassParam_LegacyLevel = 1,
    BassParam_EnableVB = 2,         // on
    BassParam_VBGain = 3,           // f32 dB
    BassParam_VBLPass = 4,          // f32 cutoff Hz, f32 ripple dB: ahead of the harmonics
    BassParam_VBBPass = 5,          // f32 lower edge Hz, f32 width Hz, f32 ripple dB: after them
    BassParam_EnableMaster = 6,     // on
    BassParam_BypassVBBPass = 7,    // on; host path only
    BassParam_BypassHarmonics = 8,  // on; host path only
    BassParam_EnableLSFilt = 10,    // on
    BassParam_LSFilt = 11,          // bell: low shelf
    BassParam_EnablePeakFilt = 12,  // on
    BassParam_PeakFilt = 13,        // bell
    BassParam_EnableHSFilt = 14,    // on
    BassParam_HSFilt = 15,          // bell: high shelf
    BassParam_EnableComp = 16,      // on
    BassParam_CompTarget = 17,
    BassParam_CompEnvDecay = 18,
    BassParam_CompAttack = 19,
    BassParam_CompRelease = 20,
    BassParam_CompMinGain = 21,
    BassParam_CompMaxGain = 22,
    BassParam_EnableLPFilt = 23,   // on
    BassParam_LPFilt = 24,         // pass
    BassParam_EnableHPFilt = 25,   // on
    BassParam_HPFilt = 26,         // pass
    BassParam_EnableBF = 27,       // on
    BassParam_BFGain = 28,         // f32 dB
    BassParam_EnableBFLPass = 29,  // on
    BassParam_BFLPass = 30,        // f32 cutoff Hz, f32 ripple dB
    BassParam_EnableBFHPass = 31,  // on
    BassParam_BFHPass = 32         // pass
};

enum BassData {
    BassData_VBLPassCount = 0,  // u8 ignored -> u8 3
    BassData_VBLPass = 1,       // u8 ignored, u8 n -> up to n sections
    BassData_VBBPassCount = 2,  // u8 ignored -> u8 2
    BassData_VBBPass = 3,       // u8 ignored, u8 n -> up to n sections
    BassData_LSFilt = 4,        // -> section
    BassData_PeakFilt = 5,      // -> section
    BassData_HSFilt = 6,        // -> section
    BassData_HPFilt = 7,        // -> section
    BassData_LPFilt = 8,        // -> section
    BassData_CompGain = 9,      // -> f32 linear: left
    BassData_EnableTap = 10,    // enable: tap 0 is ahead of the stages, tap 1 after them
    BassData_Spectrum = 12      // spectrum
};

// AutoLevel: a five-band compressor (MBC), then a loudness control (LC) that blends in filter 1 as its value
// rises from the pivot to 0 dB, and filter 2 as it falls below the pivot. Design all four splits before
// enabling the MBC.
enum AutoLevelParam {
    AutoLevelParam_EnableMBC = 8,      // on
    AutoLevelParam_MBCInputLevel = 9,  // f32 dB; undone in bands whose compressor is off
    AutoLevelParam_Split0 = 10,        // f32 Hz: between bands 0 and 1
    AutoLevelParam_Split1 = 11,        // f32 ignored, f32 Hz
    AutoLevelParam_Split2 = 12,
    AutoLevelParam_Split3 = 13,
    AutoLevelParam_TopBandEdge = 14,  // f32 ignored
    // on compressor, on solo, the compressor's six f32 from Target to MaxGain, [f32 output gain dB]
    AutoLevelParam_Band0 = 15,
    AutoLevelParam_Band1 = 16,
    AutoLevelParam_Band2 = 17,
    AutoLevelParam_Band3 = 18,
    AutoLevelParam_Band4 = 19,
    AutoLevelParam_EnableLC = 20,  // on
    AutoLevelParam_LCFilt1 = 21,   // on, bell, [i16 LCFilterType]
    AutoLevelParam_LCFilt2 = 22,
    AutoLevelParam_LCPivot = 23,  // f32 dB
    AutoLevelParam_LCValue = 24   // f32 dB
};

enum LCFilterType { LCFilterType_Peak = 0, LCFilterType_HighShelf = 1, LCFilterType_HighPass = 2 };

enum AutoLevelData {
    AutoLevelData_EnableTapA = 4,   // enable: tap 0 is ahead of the MBC, tap 1 after it
    AutoLevelData_SpectrumA = 6,    // spectrum
    AutoLevelData_LCFilt1 = 12,     // -> section
    AutoLevelData_LCFilt2 = 13,     // -> section
    AutoLevelData_EnableTapB = 14,  // enable: tap 0 is after the MBC, tap 1 at the output
    AutoLevelData_SpectrumB = 15    // spectrum
};

// SCal corrects and protects the speakers. Its filter section has, per channel, a high-pass, four cuts, and
// either a FIR or a curve fit; then come the equaliser, two RMS compressors, a look-ahead limiter, a clipper
// and the level. An R id takes the payload of its L id. A PowerOff id takes that of the id before it, and
// applies while a DSP runs a locked SCal with ApiParamId_IsEnabled off.
enum SCalParam {
    SCalParam_ChannelBypassL = 1,  // on: skip the filter section; host path only
    SCalParam_ChannelBypassR = 2,
    // on: fade that test signal in, in place of the input; off: fade all of them out
    SCalParam_WhiteNoiseL = 3,
    SCalParam_WhiteNoiseR = 4,
    SCalParam_PinkNoiseL = 5,
    SCalParam_PinkNoiseR = 6,
    SCalParam_SineL = 7,
    SCalParam_SineR = 8,
    SCalParam_SineFrequencyL = 9,  // f32 Hz; there is one oscillator for both channels
    SCalParam_SineFrequencyR = 10,
    SCalParam_EnableNormalization = 11,  // on: the filter section; starts on
    SCalParam_EnableNormalizationPowerOff = 12,
    // u16 n (up to 512), n f32 dB, u16 taps. Value k is the FIR's gain at 10 x 10^(k / 80) Hz, for k up to
    // 264; missing values are 0 dB. With 0 taps the curve is only stored; up to 4096 are accepted and at most
    // 512 used, and a curve sent with more is refused but stored all the same.
    // No call leaves a FIR designed beyond single precision (from some 775 dB, the curve record included
    // where it applies). A base curve, a switch of the record (142, 143) or a record (144) whose design would
    // overflow is refused whole: curves, record, switch and FIRs stay as they were, and the DSP hears
    // nothing. A curve that is only stored is judged as its channel's next design would make it.
    SCalParam_BaseCurveL = 13,
    SCalParam_BaseCurveR = 14,
    SCalParam_EnableCurveFitL = 15,  // on: the curve fit in place of the FIR
    SCalParam_EnableCurveFitR = 16,
    SCalParam_CurveFitL = 17,  // u16 3 x n, n bells (up to 24)
    SCalParam_CurveFitR = 18,
    SCalParam_HPassL = 19,  // on, f32 Hz: fourth order
    SCalParam_HPassR = 20,
    SCalParam_LowCutL = 21,  // on, bell
    SCalParam_LowCutR = 22,
    SCalParam_EdgeCutL = 23,  // on, bell
    SCalParam_EdgeCutR = 24,
    SCalParam_SibCutL = 25,  // on, bell
    SCalParam_SibCutR = 26,
    // i16 channel (-1: off), u8 AnalysisToneValue: play only that signal, unprocessed
    SCalParam_Analyze = 28,
    SCalParam_EnableLimiters = 36,  // on: input gain, compressors, limiter and clipper
    SCalParam_EnableLimitersPowerOff = 37,
    SCalParam_EnableRMS = 38,  // on: the first RMS compressor
    SCalParam_EnableRMSPowerOff = 39,
    SCalParam_RMSTarget = 42,
    SCalParam_RMSTargetPowerOff = 43,
    SCalParam_RMSEnvDecay = 44,
    SCalParam_RMSEnvDecayPowerOff = 45,
    SCalParam_RMSAttack = 46,
    SCalParam_RMSAttackPowerOff = 47,
    SCalParam_RMSRelease = 48,
    SCalParam_RMSReleasePowerOff = 49,
    SCalParam_RMSMinGain = 50,
    SCalParam_RMSMinGainPowerOff = 51,
    SCalParam_RMSMaxGain = 52,
    SCalParam_RMSMaxGainPowerOff = 53,
    SCalParam_EnableLimiter = 54,  // on
    SCalParam_EnableLimiterPowerOff = 55,
    SCalParam_LimiterInputGain = 56,  // f32 dB, ahead of all dynamics; they are silent until it is set
    SCalParam_LimiterInputGainPowerOff = 57,
    SCalParam_LimiterDelay = 58,  // f32 ms of look-ahead, up to 960 samples
    SCalParam_LimiterDelayPowerOff = 59,
    SCalParam_LimiterTarget = 60,  // these six are as a compressor's
    SCalParam_LimiterTargetPowerOff = 61,
    SCalParam_LimiterEnvDecay = 62,
    SCalParam_LimiterEnvDecayPowerOff = 63,
    SCalParam_LimiterAttack = 64,
    SCalParam_LimiterAttackPowerOff = 65,
    SCalParam_LimiterRelease = 66,
    SCalParam_LimiterReleasePowerOff = 67,
    SCalParam_LimiterMinGain = 68,
    SCalParam_LimiterMinGainPowerOff = 69,
    SCalParam_LimiterMaxGain = 70,
    SCalParam_LimiterMaxGainPowerOff = 71,
    SCalParam_EnableClipper = 72,  // on
    SCalParam_EnableClipperPowerOff = 73,
    SCalParam_EnableRMS2 = 94,  // on: the second RMS compressor
    SCalParam_EnableRMS2PowerOff = 95,
    SCalParam_RMS2Target = 98,
    SCalParam_RMS2TargetPowerOff = 99,
    SCalParam_RMS2EnvDecay = 100,
    SCalParam_RMS2EnvDecayPowerOff = 101,
    SCalParam_RMS2Attack = 102,
    SCalParam_RMS2AttackPowerOff = 103,
    SCalParam_RMS2Release = 104,
    SCalParam_RMS2ReleasePowerOff = 105,
    SCalParam_RMS2MinGain = 106,
    SCalParam_RMS2MinGainPowerOff = 107,
    SCalParam_RMS2MaxGain = 108,
    SCalParam_RMS2MaxGainPowerOff = 109,
    SCalParam_FullMono = 110,    // on: both channels get their mean, after the filter section
    SCalParam_RMSChannel = 111,  // i16: the one channel to compress, or -1 for both
    SCalParam_RMSChannelPowerOff = 112,
    SCalParam_RMS2Channel = 113,
    SCalParam_RMS2ChannelPowerOff = 114,
    SCalParam_EnableEQ = 115,  // on
    SCalParam_EnableEQPowerOff = 116,
    SCalParam_EQBand0 = 117,  // on, bell; bands 1 to 9 have the following ids
    SCalParam_EQBand9 = 126,
    SCalParam_LegacyLevel = 127,
    SCalParam_TestToneLevel = 130,  // f32 linear; set it before starting a test signal, as it starts at 0
    SCalParam_ClipperLimit = 131,   // f32 dB
    SCalParam_ClipperLimitPowerOff = 132,
    SCalParam_ToneBypassPost = 141,  // i16, 1: test signals stop after the filter section; host path only
    SCalParam_EnableCurveL = 142,    // on: add the curve record to both base curves; refused as for 13
    SCalParam_EnableCurveR = 143,
    // The curve record; the result is always 0, also when it is refused as for 13.
    //   u16 ignored, u16 n (the first 20 bands count)
    //   n x (f32 Hz, f32 position: an index into the base curve)
    //   n f32 dB and f32 offset dB, for the left channel and then for the right
    //   f32 range dB, f32 from phon, u8 CurveFlag bits, f32 to phon, f32 balance dB (above 0 lowers the left)
    SCalParam_Curve = 144,
    SCalParam_InputMute = 145,  // on; host path only
    SCalParam_MidCutL = 146,    // on, bell
    SCalParam_MidCutR = 147
};

enum AnalysisToneValue { AnalysisTone_WhiteNoise = 0, AnalysisTone_PinkNoise = 1, AnalysisTone_Silence = 20 };

enum CurveFlag {
    CurveFlag_ApplyCorrection = 1,      // lower bands 3 to 7 by a fixed table
    CurveFlag_BaseCurveOnly = 2,        // leave the record out of the design
    CurveFlag_LoudnessCompensation = 4  // add the difference of the two ISO 226 contours
};

// A set is 0, or 1 for the PowerOff settings. Gains are those of the host path.
enum SCalData {
    SCalData_HPassCount = 0,   // -> u8 2
    SCalData_HPass = 1,        // u8 channel, u8 n -> up to n sections
    SCalData_LowCut = 2,       // u8 channel -> section
    SCalData_MidCut = 3,       // u8 channel -> section
    SCalData_EdgeCut = 4,      // u8 channel -> section
    SCalData_RMSGain = 6,      // u8 set -> 2 f32 linear: left and right
    SCalData_LimiterGain = 7,  // u8 set -> 2 f32 linear
    SCalData_SibCut = 13,      // u8 channel -> section
    SCalData_RMS2Gain = 20,    // u8 set -> 2 f32 linear
    SCalData_EQBand = 21       // u32 band -> u32 enabled, bell
};

// ---- One-shot access to a DSP module, without an instance ------------------------------------------

enum DspTransport {
    DspTransport_iSST = 0,
    DspTransport_ACP = 1  // as is every other value
};

// The results, besides the HRESULT of a request that the driver refused.
#define DspResult_Ok 0u
#define DspResult_OutOfMemory 14u
#define DspResult_DataTooBig 111u       // more than 64000 bytes, or 4092 on the ACP
#define DspResult_NotFound 0xFFFFFFFFu  // no such device or module, or a GUID that does not parse

// Find the module, make one request with the bytes as they are, and let go of the module again. The GUIDs are
// in braces; a NULL EndpointGuid means any endpoint. Any thread that has initialised COM may call, at any
// time.
QXDSP_API uint32_t DSPUAPI_SendParameterData(uint32_t Transport, const wchar_t* ModuleGuid,
                                             const wchar_t* EndpointGuid, uint32_t ParamId,
                                             const uint8_t* Data, uint32_t Bytes);
QXDSP_API uint32_t DSPUAPI_ReceiveParameterData(uint32_t Transport, const wchar_t* ModuleGuid,
                                                const wchar_t* EndpointGuid, uint32_t ParamId, uint8_t* Data,
                                                uint32_t Bytes);

#ifdef __cplusplus
}
#endif

#endif
