-- PLPDef.mdb, the parts-list processor's own database: its settings, the column separators it
-- offers, the mapping of outside list columns to parts-list fields, the ready-made mappings,
-- the working table an outside list is imported into, the per-part criteria, the materials and
-- the processes. The processor never creates or alters a table: everything it relies on is here.
-- Text compares and orders without regard to case; Yes/No columns are BOOLEAN holding -1 / 0;
-- autonumbers are never reused (AUTOINCREMENT).

-- One row per setting, name and value as text.
CREATE TABLE tblSettings (
  SettingName TEXT COLLATE NOCASE NOT NULL,
  SettingValue TEXT COLLATE NOCASE
);
INSERT INTO tblSettings (SettingName, SettingValue) VALUES ('MachineType', '0');
INSERT INTO tblSettings (SettingName, SettingValue) VALUES ('Scribes', '0');
INSERT INTO tblSettings (SettingName, SettingValue) VALUES ('SpaceBalls', '0');
INSERT INTO tblSettings (SettingName, SettingValue) VALUES ('PocketHoles', '0');
INSERT INTO tblSettings (SettingName, SettingValue) VALUES ('AskIfValid', '1');
INSERT INTO tblSettings (SettingName, SettingValue) VALUES ('FileExtension', '');
INSERT INTO tblSettings (SettingName, SettingValue) VALUES ('MappingSkipFirstXLines', '0');
INSERT INTO tblSettings (SettingName, SettingValue) VALUES ('ProcessingSkipFirstXLines', '0');
INSERT INTO tblSettings (SettingName, SettingValue) VALUES ('NoQuantityField', '0');
INSERT INTO tblSettings (SettingName, SettingValue) VALUES ('ConvertLengthType', '0');
INSERT INTO tblSettings (SettingName, SettingValue) VALUES ('ExtraSpaceBalls3', '');
INSERT INTO tblSettings (SettingName, SettingValue) VALUES ('ExtraSpaceBalls4', '');

-- The column separators, IDs 1 to N without gaps; Delimiter is used as it stands (not trimmed).
CREATE TABLE tblDelimiters (
  ID INTEGER PRIMARY KEY,
  Delimiter_Name TEXT COLLATE NOCASE NOT NULL,
  Delimiter TEXT NOT NULL,
  Selected BOOLEAN NOT NULL DEFAULT 0
);
INSERT INTO tblDelimiters (ID, Delimiter_Name, Delimiter, Selected) VALUES (1, 'COMMA', ',', -1);
INSERT INTO tblDelimiters (ID, Delimiter_Name, Delimiter, Selected) VALUES (2, 'TAB', char(9), 0);
INSERT INTO tblDelimiters (ID, Delimiter_Name, Delimiter, Selected) VALUES (3, 'SEMICOLON', ';', 0);
INSERT INTO tblDelimiters (ID, Delimiter_Name, Delimiter, Selected) VALUES (4, 'PIPE', '|', 0);
INSERT INTO tblDelimiters (ID, Delimiter_Name, Delimiter, Selected) VALUES (5, 'SPACE', ' ', 0);

-- One row per parts-list field an outside column can feed, IDNum 1 to N without gaps.
-- PF_Col is the 1-based column of the outside list (0: not mapped).
CREATE TABLE tblPartsFileMapping (
  IDNum INTEGER PRIMARY KEY,
  MainName TEXT COLLATE NOCASE NOT NULL UNIQUE,
  UserLabel TEXT COLLATE NOCASE NOT NULL UNIQUE CHECK (UserLabel <> ''),
  PF_Col INTEGER NOT NULL DEFAULT 0,
  RequiredField BOOLEAN NOT NULL DEFAULT 0,
  ManualField BOOLEAN NOT NULL DEFAULT 0,
  DataType TEXT COLLATE NOCASE NOT NULL DEFAULT 'TEXT'
);
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (1, 'SEQ_NUM', 'SEQUENCE NUMBER', 0, 0, -1, 'LONG');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (2, 'QUANTITY', 'QUANTITY', 0, 0, -1, 'LONG');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (3, 'MATERIAL', 'MATERIAL', 0, 0, -1, 'TEXT');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (4, 'PART', 'PART NAME', 0, 0, -1, 'TEXT');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (5, 'THICKNESS', 'THICKNESS', 0, 0, -1, 'DOUBLE');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (6, 'WIDTH', 'WIDTH', 0, 0, -1, 'DOUBLE');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (7, 'LENGTH', 'LENGTH', 0, -1, -1, 'DOUBLE');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (8, 'SCRIBES', 'SCRIBES', 0, 0, 0, 'TEXT');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (9, 'UF_1', 'USER FIELD 1', 0, 0, 0, 'TEXT');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (10, 'UF_2', 'USER FIELD 2', 0, 0, 0, 'TEXT');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (11, 'UF_3', 'USER FIELD 3', 0, 0, 0, 'TEXT');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (12, 'UF_4', 'USER FIELD 4', 0, 0, 0, 'TEXT');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (13, 'UF_5', 'USER FIELD 5', 0, 0, 0, 'TEXT');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (14, 'UF_6', 'USER FIELD 6', 0, 0, 0, 'TEXT');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (15, 'UF_7', 'USER FIELD 7', 0, 0, 0, 'TEXT');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (16, 'UF_8', 'USER FIELD 8', 0, 0, 0, 'TEXT');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (17, 'UF_9', 'USER FIELD 9', 0, 0, 0, 'TEXT');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (18, 'UF_10', 'USER FIELD 10', 0, 0, 0, 'TEXT');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (19, 'UF_11', 'USER FIELD 11', 0, 0, 0, 'TEXT');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (20, 'UF_12', 'USER FIELD 12', 0, 0, 0, 'TEXT');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (21, 'UF_13', 'USER FIELD 13', 0, 0, 0, 'TEXT');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (22, 'UF_14', 'USER FIELD 14', 0, 0, 0, 'TEXT');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (23, 'UF_15', 'USER FIELD 15', 0, 0, 0, 'TEXT');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (24, 'UF_16', 'USER FIELD 16', 0, 0, 0, 'TEXT');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (25, 'UF_17', 'USER FIELD 17', 0, 0, 0, 'TEXT');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (26, 'UF_18', 'USER FIELD 18', 0, 0, 0, 'TEXT');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (27, 'UF_19', 'USER FIELD 19', 0, 0, 0, 'TEXT');
INSERT INTO tblPartsFileMapping (IDNum, MainName, UserLabel, PF_Col, RequiredField, ManualField, DataType) VALUES (28, 'UF_20', 'USER FIELD 20', 0, 0, 0, 'TEXT');

-- The ready-made mappings; each names the table of this database that holds it.
CREATE TABLE tblDefaultMappingsID (
  IDNum INTEGER PRIMARY KEY AUTOINCREMENT,
  Extension TEXT COLLATE NOCASE NOT NULL,
  Description TEXT COLLATE NOCASE,
  DefaultTableName TEXT COLLATE NOCASE NOT NULL,
  FirstRowIsNotPart BOOLEAN NOT NULL DEFAULT 0
);
INSERT INTO tblDefaultMappingsID (IDNum, Extension, Description, DefaultTableName, FirstRowIsNotPart)
  VALUES (1, 'CSV', 'QUANTITY, PART NAME, MATERIAL, THICKNESS, WIDTH, LENGTH', 'tblDefaultMappingCSV', 0);

-- A default mapping: the label and outside column each tblPartsFileMapping row takes.
CREATE TABLE tblDefaultMappingCSV (
  IDNum INTEGER PRIMARY KEY,
  UserLabel TEXT COLLATE NOCASE NOT NULL,
  PF_Col INTEGER NOT NULL DEFAULT 0
);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (1, 'SEQUENCE NUMBER', 0);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (2, 'QUANTITY', 1);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (3, 'MATERIAL', 3);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (4, 'PART NAME', 2);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (5, 'THICKNESS', 4);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (6, 'WIDTH', 5);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (7, 'LENGTH', 6);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (8, 'SCRIBES', 0);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (9, 'USER FIELD 1', 0);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (10, 'USER FIELD 2', 0);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (11, 'USER FIELD 3', 0);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (12, 'USER FIELD 4', 0);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (13, 'USER FIELD 5', 0);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (14, 'USER FIELD 6', 0);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (15, 'USER FIELD 7', 0);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (16, 'USER FIELD 8', 0);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (17, 'USER FIELD 9', 0);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (18, 'USER FIELD 10', 0);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (19, 'USER FIELD 11', 0);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (20, 'USER FIELD 12', 0);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (21, 'USER FIELD 13', 0);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (22, 'USER FIELD 14', 0);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (23, 'USER FIELD 15', 0);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (24, 'USER FIELD 16', 0);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (25, 'USER FIELD 17', 0);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (26, 'USER FIELD 18', 0);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (27, 'USER FIELD 19', 0);
INSERT INTO tblDefaultMappingCSV (IDNum, UserLabel, PF_Col) VALUES (28, 'USER FIELD 20', 0);

-- The working table: one row per part line of the list being converted. The conversion screen
-- addresses its first six columns by position (1 hidden, 2 and 3 shown, then Panel, B_Grade
-- and Process) and the rest by name; every tblParts column but AutoIDNum is here.
CREATE TABLE tblPartsFileProcessTemplate (
  ProcessRowID INTEGER PRIMARY KEY AUTOINCREMENT,
  ValidPart BOOLEAN DEFAULT -1,
  PART TEXT COLLATE NOCASE,
  Panel BOOLEAN DEFAULT 0,
  B_Grade BOOLEAN DEFAULT 0,
  Process INTEGER DEFAULT 1,
  SEQ_NUM INTEGER,
  QUANTITY INTEGER,
  MATERIAL TEXT COLLATE NOCASE,
  THICKNESS REAL,
  WIDTH REAL,
  LENGTH REAL,
  SCRIBES TEXT COLLATE NOCASE DEFAULT '',
  SPACEBALLS TEXT COLLATE NOCASE DEFAULT '',
  POCKETHOLES BOOLEAN DEFAULT 0,
  FILENAME TEXT COLLATE NOCASE DEFAULT '',
  UF_1 TEXT COLLATE NOCASE DEFAULT '',
  UF_2 TEXT COLLATE NOCASE DEFAULT '',
  UF_3 TEXT COLLATE NOCASE DEFAULT '',
  UF_4 TEXT COLLATE NOCASE DEFAULT '',
  UF_5 TEXT COLLATE NOCASE DEFAULT '',
  UF_6 TEXT COLLATE NOCASE DEFAULT '',
  UF_7 TEXT COLLATE NOCASE DEFAULT '',
  UF_8 TEXT COLLATE NOCASE DEFAULT '',
  UF_9 TEXT COLLATE NOCASE DEFAULT '',
  UF_10 TEXT COLLATE NOCASE DEFAULT '',
  UF_11 TEXT COLLATE NOCASE DEFAULT '',
  UF_12 TEXT COLLATE NOCASE DEFAULT '',
  UF_13 TEXT COLLATE NOCASE DEFAULT '',
  UF_14 TEXT COLLATE NOCASE DEFAULT '',
  UF_15 TEXT COLLATE NOCASE DEFAULT '',
  UF_16 TEXT COLLATE NOCASE DEFAULT '',
  UF_17 TEXT COLLATE NOCASE DEFAULT '',
  UF_18 TEXT COLLATE NOCASE DEFAULT '',
  UF_19 TEXT COLLATE NOCASE DEFAULT '',
  UF_20 TEXT COLLATE NOCASE DEFAULT '',
  Dimensions_Switched BOOLEAN DEFAULT 0,
  Scribes_Reversed BOOLEAN DEFAULT 0
);

-- What happens to every part of a name. A row may be added with Part alone, so every other
-- column has a default that reads back as a value.
CREATE TABLE tblPartsCriteria (
  CriteriaID INTEGER PRIMARY KEY AUTOINCREMENT,
  Part TEXT COLLATE NOCASE NOT NULL UNIQUE,
  Valid_Part BOOLEAN NOT NULL DEFAULT -1,
  B_Grade BOOLEAN NOT NULL DEFAULT 0,
  Pocket_Holes BOOLEAN NOT NULL DEFAULT 0,
  Space_Ball_Loc REAL NOT NULL DEFAULT 0,
  Panel BOOLEAN NOT NULL DEFAULT 0,
  Min_Panel_Width REAL NOT NULL DEFAULT 0,
  Process INTEGER NOT NULL DEFAULT 1,
  Switch_Dims BOOLEAN NOT NULL DEFAULT 0,
  Reverse_Scribes BOOLEAN NOT NULL DEFAULT 0
);

-- The materials met so far.
CREATE TABLE tblMaterials (
  MaterialID INTEGER PRIMARY KEY AUTOINCREMENT,
  Material TEXT COLLATE NOCASE NOT NULL UNIQUE
);

-- The processes parts can be assigned to; process 1 is always there.
CREATE TABLE tblProcesses (
  AutoID INTEGER PRIMARY KEY AUTOINCREMENT,
  Description TEXT COLLATE NOCASE NOT NULL UNIQUE,
  FileID TEXT COLLATE NOCASE NOT NULL UNIQUE,
  SaveFileTo TEXT COLLATE NOCASE NOT NULL DEFAULT ''
);
INSERT INTO tblProcesses (AutoID, Description, FileID, SaveFileTo)
  VALUES (1, 'STANDARD', 'STD', 'C:\Cutlists');
