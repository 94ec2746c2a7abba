// The message table: every text the library shows to a user, in one place.
#pragma once

namespace shxfont::msg {

// Reader
inline constexpr const char* OpeningFileError = "Opening File Error [%u]!";
inline constexpr const char* ErrorSeekingFile = "Error Seeking File [%d, %d]!";
inline constexpr const char* ErrorReadingFile = "Error Reading File [%d, %d]!";
inline constexpr const char* ErrorFontKind = "Error Font Kind [%d]!";
inline constexpr const char* BigFontNotSupported = "BigFont is not support!";
inline constexpr const char* ErrorReadingNumShapes = "Error Reading NumShapes [%d, %d]!";
inline constexpr const char* ErrorReadingShapeInfo = "Error Reading Shape Info [%d, %d]!";
inline constexpr const char* ErrorReadingShapes = "Error Reading Shapes [%d]!";
inline constexpr const char* ErrorShape0Corrupt = "Error Shape 0 Corrupt [%d, %d]!";
inline constexpr const char* ErrorReadingShape = "Error Reading Shape [%d, %d, %d]!";

// Big-font reader: errors (the count read and the count needed, or the
// place) and warnings about what it read past
inline constexpr const char* BigFontSignatureNotEnded = "BigFont Signature Not Ended [%d]!";
inline constexpr const char* ErrorReadingBigFontHeader = "Error Reading BigFont Header [%d, %d]!";
inline constexpr const char* ErrorReadingBigFontRanges = "Error Reading BigFont Ranges [%d, %d]!";
inline constexpr const char* ErrorReadingBigFontIndex = "Error Reading BigFont Index [%d, %d]!";
inline constexpr const char* BigFontWithoutShape0 = "BigFont Without Shape 0!";
inline constexpr const char* BigFontEntrySize = "the index entry size is %d, not 8";
inline constexpr const char* BigFontRecordOutside = "index slot %d: shape %d's record (offset %u, %d bytes) ends beyond the file's %u bytes: left out";
inline constexpr const char* BigFontDuplicate = "index slot %d: shape %d again: the first, in slot %d, is kept";
inline constexpr const char* BigFontAboveZero = "the font record gives above 0: read as 8";
inline constexpr const char* BigFontOddRecord = "the font record holds %d bytes after its name, not 4 or 5: missing bytes read as 0";

// .shx writer
inline constexpr const char* NoShapesToWrite = "No Shapes to Write!";
inline constexpr const char* TooManyShapes = "Too Many Shapes [%d, %d]!";
inline constexpr const char* ShapeTooLong = "Shape Too Long [%d, %d]!";
inline constexpr const char* ShapeNameWithNul = "Shape Name Holds NUL [%d]!";
inline constexpr const char* ShapeNameOutsideCodePage = "Shape Name Outside the Code Page [%d]!";

// Interpreter and definition text
inline constexpr const char* UnexpectedSpecialCode = "Unexpected Special Code: [%d, %d, %d]!";
inline constexpr const char* UnexpectedEndOfGlyph = "Unexpected End of Glyph: [%d, %d]!";
inline constexpr const char* SubshapeNestingTooDeep = "Subshape Nesting Too Deep: [%d, %d]!";
inline constexpr const char* DrawingTooComplex = "Drawing Too Complex: [%d, %d]!";
inline constexpr const char* FontTooComplex = "Font Too Complex: [%d, %d]!";
inline constexpr const char* PositionStackTooDeep = "Position Stack Too Deep: [%d, %d]!";

// Styled text
inline constexpr const char* TextWithoutFont = "Text Style Without Font!";
inline constexpr const char* TextTwoBigFonts = "Text Style With Two Big Fonts!";
inline constexpr const char* TextHeightOutOfRange = "Text Height Out of Range [%g]!";
inline constexpr const char* TextWidthFactorOutOfRange = "Width Factor Out of Range [%g]!";
inline constexpr const char* TextObliqueOutOfRange = "Oblique Angle Out of Range [%g]!";
inline constexpr const char* TextPointsEqual = "Aligned and Fit Text Needs Two Different Points!";
inline constexpr const char* TextVerticalBetweenPoints = "Aligned and Fit Text Cannot Be Vertical!";

// Files written whole (path, the system's error text)
inline constexpr const char* ErrorWritingFile = "Error Writing File \"%s\": %s!";
// In place of the system's text for a pipe
inline constexpr const char* PipeHasNoReader = "no reader";
inline constexpr const char* PipeReaderClosed = "the reader closed the pipe";

inline constexpr const char* ErrorReadingTextFile = "Error Reading File \"%s\": %s!";

// The .shp reader: the place, then what is wrong there
inline constexpr const char* ShpErrorAt = "Line %d, column %d: %s";
inline constexpr const char* ShpNoDefinitions = "no shape definition found";
inline constexpr const char* ShpCodeBeforeHead = "code bytes before the first shape's head line";
inline constexpr const char* ShpHeadNumberExpected = "a shape number or UNIFONT expected";
inline constexpr const char* ShpUnifontNotFirst = "the UNIFONT header must be the first definition";
inline constexpr const char* ShpNumberExpected = "a number expected";
inline constexpr const char* ShpCommaExpected = "',' expected";
inline constexpr const char* ShpUnexpectedChar = "unexpected character '%s'";
inline constexpr const char* ShpValueOutOfRange = "%s is outside %d..%d";
inline constexpr const char* ShpNestedGroup = "'(' inside a group";
inline constexpr const char* ShpCloseWithoutOpen = "')' without '('";
inline constexpr const char* ShpGroupNotClosed = "'(' not closed";
inline constexpr const char* ShpTooManyDefinitions = "more than 65535 shape definitions";
inline constexpr const char* ShpRecordTooLong = "the shape's record exceeds 65535 bytes";
inline constexpr const char* ShpBigFontNotFirst = "the BIGFONT line must be the first definition";
inline constexpr const char* ShpBigFontValues = "BIGFONT takes a character estimate, a range count and the ranges' first and last bytes";
inline constexpr const char* ShpHeaderTooShort = "the header holds %d bytes, at least %d needed";
// Warning about the definition whose head line is on that line
inline constexpr const char* ShpLineWarning = "Line %d: %s";
// Warning: the head line's byte count differs from the bytes that follow
inline constexpr const char* ShpBytesCountDiffers = "Line %d: shape %d declares %d bytes, %d follow";

// Floating-point errors, raised where the arithmetic would produce them
inline constexpr const char* FloatDivisionByZero = "Floating point division by zero";
inline constexpr const char* FloatInvalidOperation = "Invalid floating point operation";
inline constexpr const char* FloatOverflow = "Floating point overflow";

// Owning lists
inline constexpr const char* ListIndexOutOfBounds = "List index out of bounds (%d)";

// The information line of a font without header shape
inline constexpr const char* ShapeLibrary = "Файл форм";

// Font kinds as the window shows them
inline constexpr const char* KindShpFont = "Формы";
inline constexpr const char* KindUniFont = "Юникод";
inline constexpr const char* KindBigFont = "Большой";
inline constexpr const char* KindUnknown = "Неизвестный";

}  // namespace shxfont::msg
