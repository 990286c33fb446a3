/* The crash reporter's events as plain C exports of the control library: another module
   registers handler tables (asked from the last registered to the first) and the nine global
   handlers. Texts and lists never cross as objects: each side copies what it reads. Flags are
   ints (0 false). Handlers run in the thread that raised the exception and must not throw. */
#ifndef SONVELO_REPORTER_API_EVENTS_H
#define SONVELO_REPORTER_API_EVENTS_H

#ifdef __cplusplus
extern "C" {
#endif

/* The report as a handler sees it; the texts live while the handler runs. */
typedef struct QuenzelLogEventRecord {
    const void* ExceptionAddress;
    unsigned int ThreadId;
    const char* ExceptionClass;
    const char* ExceptionMessage;
    const char* BugId;
} QuenzelLogEventRecord;

/* A list of lines the reporter owns: read and filled through its functions. Get copies line
   `index` into the buffer (cut to size - 1, zero-terminated) and returns its length + 1. */
typedef struct QuenzelLogLines {
    void* List;
    int (*Count)(void* list);
    int (*Get)(void* list, int index, char* buffer, int size);
    void (*Add)(void* list, const char* line);
    void (*Clear)(void* list);
} QuenzelLogLines;

/* The nine handlers of one table; a null entry is not asked. Context is handed back. */
typedef struct QuenzelLogHandlerTable {
    void* Context;
    void (*ExceptionNotify)(void* context, const QuenzelLogEventRecord* record, int* handled);
    void (*HandledExceptionNotify)(void* context, const QuenzelLogEventRecord* record, int* handled);
    void (*ExceptionActionNotify)(void* context, const QuenzelLogEventRecord* record, int action,
                                  int* execute);
    void (*ExceptionErrorNotify)(void* context, const QuenzelLogEventRecord* record, int action, int* retry);
    /* The password in a buffer of size bytes (at most 255 characters and the zero). */
    void (*PasswordRequest)(void* context, const QuenzelLogEventRecord* record, char* password, int size);
    void (*CustomDataRequest)(void* context, const QuenzelLogEventRecord* record,
                              const QuenzelLogLines* lines);
    void (*AttachedFilesRequest)(void* context, const QuenzelLogEventRecord* record,
                                 const QuenzelLogLines* lines);
    void (*CustomWebFieldsRequest)(void* context, const QuenzelLogEventRecord* record,
                                   const QuenzelLogLines* lines);
    void (*CustomButtonClickNotify)(void* context, const QuenzelLogEventRecord* record, int* closeDialog);
} QuenzelLogHandlerTable;

/* Registers a copy of the table as the module's newest handler object; null when the
   reporter does not run. */
typedef void* (*QuenzelLogCreateHandlersProc)(const QuenzelLogHandlerTable* table);
/* Unregisters and frees a handler object (null: nothing). */
typedef void (*QuenzelLogFreeHandlersProc)(void* handlers);
/* Sets the nine global handlers from the table (null: all cleared); 0 when the reporter does
   not run. */
typedef int (*QuenzelLogSetGlobalHandlersProc)(const QuenzelLogHandlerTable* table);

#ifdef __cplusplus
}
#endif

#endif
