#pragma once
// The pictures of the program's first frames (the interface fonts' textures, the intro's
// pictures) queued for conversion ahead, while the window and the drawing device start.
class enFileSystemManager;
class enResourceManager;

// Reads the files through the file system and queues each with the usage type its load will give
// it (its description's, which the resource manager holds); files that are missing are left to
// their loads, which say so.
void QueueFirstPicturesAhead(enFileSystemManager& files, enResourceManager& resources);
